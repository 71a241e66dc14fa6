// The program's entry: with no argument the desktop window, with a file name the window with
// that charge file loaded; with options the command line, which makes pictures without a window.

#include "app/winmain.h"
#include "base/heap.h"
#include "base/i18n.h"
#include "cli/cli.h"
#include "resources/resources.h"

#if POLTRAX_HAVE_QT
#include "platform/host/qt/qt_host.h"
#include "platform/host/qt/qt_picture.h"
#endif

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    InitLanguage();
    // One argument that is not an option names a charge file to open in the window, as a
    // file manager passes it.
    const bool opens_file = argc == 2 && argv[1][0] != '-';
#if POLTRAX_HAVE_QT
    SetPdfEncoder(&EncodePdf);
#endif
    if (argc > 1 && !opens_file) return RunCommandLine(argc, argv);
#if POLTRAX_HAVE_QT
    poltrax::KeepLargeBlocksMapped();
    std::unique_ptr<Host> host = MakeQtHost(argc, argv);
    SetHost(host.get());
    return WinMain(ProgramInstance(), nullptr, opens_file ? argv[1] : "", SW_SHOWNORMAL);
#else
    std::fprintf(stderr, "poltrax: %s\n", TrEn("built without a desktop host; see --help"));
    return 2;
#endif
}
