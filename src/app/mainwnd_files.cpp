// The charge-file commands: choosing a file, loading the charge table from it and saving the
// table to it.

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "app/mainwnd.h"
#include "base/bounded_read.h"
#include "base/safe_write.h"
#include "files/charge_file.h"
#include "files/file_dialog.h"
#include "files/file_messages.h"
#include "platform/user/host.h"

namespace {

// The chosen path must fit whole: a longer one would make the dialog give nothing at all. The
// title and the filter keep the classic 256 bytes.
constexpr std::size_t kPathSize = 4096;
constexpr std::size_t kTextSize = 256;

// A full table with the longest lines the format allows is under 20 KB.
constexpr std::size_t kChargeFileLimit = 1 << 20;

struct DialogBuffers {
    char file[kPathSize];
    char title[kTextSize];
    char filter[kTextSize];
    OPENFILENAME dialog;

    void Setup(HWND owner, FileDialogUse use) {
        SetupFileDialog(owner, dialog, file, sizeof file, title, sizeof title, filter,
                        sizeof filter, use);
    }
};

// Reads the file on a thread of its own, so that a slow one (a network folder, a FIFO whose
// writer takes its time) keeps the window answering the desktop meanwhile, under the hourglass.
poltrax::Result<std::string> ReadKeepingAlive(const std::string& name) {
#if defined(__EMSCRIPTEN__)
    // In the browser the chosen file is in memory already, and there is no thread to be had.
    return poltrax::ReadFileBounded(name, kChargeFileLimit);
#else
    std::future<poltrax::Result<std::string> > read = std::async(
        std::launch::async, [name] { return poltrax::ReadFileBounded(name, kChargeFileLimit); });
    constexpr auto kStep = std::chrono::milliseconds(25);
    if (read.wait_for(kStep) != std::future_status::ready) {
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        do CurrentHost().keep_alive();
        while (read.wait_for(kStep) != std::future_status::ready);
        SetCursor(previous);
    }
    return read.get();
#endif
}

void Tell(HWND owner, const std::string& text, const char* caption) {
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void TMainWnd::CMFileLoad(RTMessage) {
    DialogBuffers buffers;
    buffers.Setup(HWindow, FileDialogUse::Open);
    if (!GetOpenFileName(&buffers.dialog)) return;
    LoadChargeFile(buffers.file);
}

void TMainWnd::OpenAtStart(const std::string& name) {
    // The window shows itself first, so that a message about the file has it behind it.
    UpdateWindow(HWindow);
    LoadChargeFile(name);
}

void TMainWnd::LoadChargeFile(const std::string& name) {
    // The whole file is read first, with a bound far above the largest charge file, so that
    // neither a huge file nor an endless stream keeps the program reading.
    poltrax::Result<std::string> bytes = ReadKeepingAlive(name);
    if (!bytes) {
        Tell(HWindow, BoundedReadFailure(name, bytes.failure(), kChargeFileLimit),
             FileErrorCaption());
    } else {
        std::istringstream file(std::move(*bytes));
        DataLoad(file, name);
    }
    InvalidateRect(HWindow, nullptr, TRUE);
}

void TMainWnd::LoadCharges(const std::vector<ChargePosition>& charges) {
    NQ = 0;
    for (const ChargePosition& c : charges) {
        Q[NQ].Set(c.x, c.y, c.q);
        ++NQ;
    }
    // A fresh canvas: every line and shading drawn before goes with the old charges.
    MakeGrid(MemDC, 1);
    RedrawCharges();
}

int TMainWnd::DataLoad(std::istream& file, const std::string& name) {
    const ChargeFileContents contents = ReadChargeFile(file, MAX_CHARGES);
    if (auto* stream = dynamic_cast<std::ifstream*>(&file)) stream->close();
    if (!GivesNoCharges(contents)) {
        Action step = Action::Command(ActionKind::LoadCharges);
        step.charges = contents.charges;
        RecordStep(std::move(step));
        last_file_ = name;
    }
    const std::string report = LoadReport(contents, name);
    if (!report.empty())
        Tell(HWindow, report, GivesNoCharges(contents) ? FileErrorCaption() : FileWarningCaption());
    return contents.status == ChargeFileStatus::Complete ? 1 : 0;
}

void TMainWnd::CMFileSave(RTMessage) {
    DialogBuffers buffers;
    buffers.Setup(HWindow, FileDialogUse::Save);
    // A name typed without an extension gets ".ped", so that the load dialog's first filter
    // shows the file; a name typed with one is used as typed.
    buffers.dialog.lpstrDefExt = "ped";
    if (!GetSaveFileName(&buffers.dialog)) return;
    const std::string name = buffers.file;
    // The file is put in place only once all of it is written, so a failure keeps the old one.
    std::ostringstream text;
    DataSave(text);
    const poltrax::Result<poltrax::WriteTarget> before = poltrax::ExamineWriteTarget(name);
    const bool existed = before && before->kind == poltrax::TargetKind::Regular;
    if (poltrax::Result<> saved = poltrax::WriteFileSafely(name, text.str()); !saved) {
        const bool kept_old = existed && saved.failure().step != poltrax::kStepRestore;
        Tell(HWindow, SaveFailure(name, WriteFailureText(saved.failure()), kept_old),
             FileErrorCaption());
    } else {
        last_file_ = name;
    }
    InvalidateRect(HWindow, nullptr, TRUE);
}

int TMainWnd::DataSave(std::ostream& file) {
    std::vector<ChargePosition> charges;
    for (int i = 0; i < NQ; ++i) charges.push_back({Q[i].x, Q[i].y, Q[i].q});
    WriteChargeFile(file, charges);
    file.flush();
    return 1;
}
