// The program in a web browser: the window on the page's host, as the desktop runs it.

#include <sys/stat.h>

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/winmain.h"
#include "base/i18n.h"
#include "base/worker_pool.h"
#include "platform/host/web/web_host.h"
#include "resources/resources.h"

// The C library's gettext reads a catalogue through this, which Emscripten's library leaves to
// a stand-in that always fails and gives back an address no catalogue lies at. The whole file
// is read into memory instead; a catalogue is kept for the whole run.
extern "C" const unsigned char* __map_file(const char* path, std::size_t* size) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    struct stat info {};
    unsigned char* bytes = nullptr;
    if (::fstat(fileno(file), &info) == 0 && info.st_size > 0) {
        const auto length = static_cast<std::size_t>(info.st_size);
        bytes = static_cast<unsigned char*>(std::malloc(length));
        if (bytes != nullptr && std::fread(bytes, 1, length, file) != length) {
            std::free(bytes);
            bytes = nullptr;
        }
        if (bytes != nullptr) *size = length;
    }
    std::fclose(file);
    return bytes;
}

namespace {

// The languages the program has catalogues for, the window's own (Polish) first.
constexpr const char* kLanguages[] = {"pl", "en", "uk"};

// The first of the browser's languages (navigator.languages, in the user's order) that the
// program speaks; empty for none, and the window shows its Polish source texts.
std::string BrowserLanguage() {
    char* asked =
        reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({ return Module.poltraxPage.languages(); }));
    std::string list = asked != nullptr ? asked : "";
    std::free(asked);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string tag = list.substr(start, end - start);
        // "uk-UA" speaks "uk".
        tag = tag.substr(0, tag.find('-'));
        for (char& c : tag)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        for (const char* language : kLanguages)
            if (tag == language) return tag;
        start = end + 1;
    }
    return {};
}

}  // namespace

int main() {
    // The browser's file system starts with a mask that makes new files unreadable.
    ::umask(022);
    // The catalogues are packed into the site; the browser's language chooses among them.
    // Emscripten sets LANG from the browser's first language alone: the message locale says
    // which one is chosen, or C for the source texts.
    const std::string language = BrowserLanguage();
    ::setenv("LC_MESSAGES", language.empty() ? "C" : language.c_str(), 1);
    InitLanguage("/locale");
#if !defined(__EMSCRIPTEN_PTHREADS__)
    // Without shared memory the long commands run on the program's one thread.
    poltrax::WorkerPool::Shared().ForceThreads(1);
#endif
    std::unique_ptr<Host> host = MakeWebHost();
    SetHost(host.get());
    const int status = WinMain(ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
    SetHost(nullptr);
    return status;
}
