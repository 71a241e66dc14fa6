// Scenes: the whole history saved as a text file and played again from one, and the example
// scenes of the Plik menu.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/mainwnd.h"
#include "app/winmain.h"
#include "base/bounded_read.h"
#include "base/i18n.h"
#include "base/safe_write.h"
#include "files/file_dialog.h"
#include "files/file_messages.h"
#include "history/scene.h"

namespace {

// The most a scene file may hold: ten thousand steps of a long line each, and room to spare.
constexpr std::size_t kSceneFileLimit = 16u << 20;

// Pairs of description and pattern, "|" standing for the zero bytes between them.
constexpr const char* kSceneFilter = TrNoop("Sceny(*.pxs)|*.pxs|Wszystkie zbiory(*.*)|*.*|");

struct SceneDialog {
    char file[4096];
    char title[256];
    std::vector<char> filter;
    OPENFILENAME dialog;

    explicit SceneDialog(HWND owner) {
        file[0] = '\0';
        title[0] = '\0';
        const char* text = Tr(kSceneFilter);
        filter.resize(std::strlen(text) + 1);
        FillFileDialog(owner, dialog, file, sizeof file, title, sizeof title, filter.data(), text,
                       filter.size());
    }
};

// The example scenes of Plik -> Przyklady, by command from CM_EXAMPLE_FIRST on.
constexpr const char* kExampleScenes[] = {
    "dipole-lesson.pxs",
    "capacitor-lesson.pxs",
    "moved-charge.pxs",
};

void Tell(HWND owner, const std::string& text, const char* caption) {
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int TMainWnd::SceneLoad(std::istream& file, const std::string& name, bool fresh) {
    EscapeDrag();
    // In the window a scene starts afresh, after the steps before it, which stay to be undone;
    // on the command line it follows them as its actions would.
    fresh = fresh && (history_.position() > 0 || NQ > 0);
    SceneStart start;
    start.first_serial = history_.Numbered(Action{}).serial + (fresh ? 1 : 0);
    if (!fresh) {
        start.table = history_.TableAfter(history_.position());
        start.tool = Tool;
        start.new_q = NewQ;
    }
    const SceneContents scene = ReadScene(file, start);
    if (scene.error) {
        Tell(HWindow,
             Fill(Tr("Nie można wczytać sceny z pliku\n%1\n%2"), name,
                  SceneErrorText(*scene.error, true)),
             FileErrorCaption());
        return 0;
    }
    if (fresh) history_.Push(Action::Command(ActionKind::RemoveAll));
    for (const Action& step : scene.steps) history_.Push(step);
    ReplayTo(history_.position());
    AfterStep();
    last_file_ = name;
    return 1;
}

void TMainWnd::CMSceneLoad(RTMessage) {
    SceneDialog d(HWindow);
    d.dialog.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&d.dialog)) return;
    SceneFileLoad(d.file);
}

void TMainWnd::SceneFileLoad(const std::string& name, bool fresh) {
    // Read whole first, with a bound: a scene is a few lines a step.
    poltrax::Result<std::string> bytes = poltrax::ReadFileBounded(name, kSceneFileLimit);
    if (!bytes) {
        Tell(HWindow, BoundedReadFailure(name, bytes.failure(), kSceneFileLimit),
             FileErrorCaption());
        return;
    }
    std::istringstream in(std::move(*bytes));
    SceneLoad(in, name, fresh);
}

void TMainWnd::CMSceneSave(RTMessage) {
    SceneDialog d(HWindow);
    // TRANSLATORS: the name the scene's save dialog proposes, "scene.pxs".
    std::snprintf(d.file, sizeof d.file, "%s", Tr("scena.pxs"));
    d.dialog.Flags |= OFN_OVERWRITEPROMPT;
    d.dialog.lpstrDefExt = "pxs";
    if (!GetSaveFileName(&d.dialog)) return;
    const std::string name = d.file;
    std::vector<Action> done(
        history_.steps().begin(),
        history_.steps().begin() + static_cast<std::ptrdiff_t>(history_.position()));
    const std::string text = WriteScene(done, history_.TableAfter(0));
    const poltrax::Result<poltrax::WriteTarget> before = poltrax::ExamineWriteTarget(name);
    const bool existed = before && before->kind == poltrax::TargetKind::Regular;
    if (poltrax::Result<> saved = poltrax::WriteFileSafely(name, text); !saved) {
        const bool kept_old = existed && saved.failure().step != poltrax::kStepRestore;
        Tell(HWindow, SaveFailure(name, WriteFailureText(saved.failure()), kept_old),
             FileErrorCaption());
    } else {
        last_file_ = name;
    }
}

void TMainWnd::CMExample(RTMessage msg) {
    const int k = static_cast<int>(msg.WParam) - CM_EXAMPLE_FIRST;
    if (k < 0 || k >= static_cast<int>(std::size(kExampleScenes))) return;
    // Where the pictures are found: the examples are installed beside them.
    std::string found;
    for (const std::filesystem::path& folder : PictureFolders()) {
        std::error_code error;
        const std::filesystem::path file = folder / "examples" / kExampleScenes[k];
        if (std::filesystem::is_regular_file(file, error)) {
            found = file.string();
            break;
        }
    }
    if (found.empty()) {
        Tell(HWindow, Fill(Tr("Nie można znaleźć przykładu %1."), kExampleScenes[k]),
             FileErrorCaption());
        return;
    }
    SceneFileLoad(found, true);
}
