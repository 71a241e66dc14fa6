/*
 * Replaces a file as a whole: the bytes go to a temporary file in the same folder, are flushed to
 * disk, and only then is that file renamed over the target. Until the rename the old file is not
 * touched, so a failure on the way removes the temporary and reports whether an old file is still
 * there.
 */
#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/file_writes.h"
#include "base/i18n.h"
#include "files/file_messages.h"

namespace {

namespace fs = std::filesystem;

using poltrax::NewFileMode;
using poltrax::SyncFolder;
using poltrax::WriteAll;

}  // namespace

std::optional<ReplaceFailure> ReplaceFileContents(const std::string& path, std::string_view bytes) {
    std::string target = path;
    struct stat link {};
    // rename would replace a symbolic link itself, so the file it leads to becomes the target.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        fs::path resolved = fs::weakly_canonical(path, error);
        if (!error) target = resolved.string();
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return ReplaceFailure{SystemErrorText(EISDIR), false};
    // A file the user may not write is not replaced behind its back, as opening it for writing
    // would not be allowed either.
    if (existed && ::access(target.c_str(), W_OK) != 0) {
        const int error = errno;
        return ReplaceFailure{SystemErrorText(error), true};
    }

    const fs::path parent = fs::path(target).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const std::string base = fs::path(target).filename().string();
    // The same folder keeps the temporary on the target's file system, which rename cannot leave.
    // mkostemp writes the final name over the X's, hence the writable copy with its own zero byte.
    std::string temporary = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return ReplaceFailure{Fill(Tr("nie można utworzyć nowego zbioru w folderze %1: %2"),
                                   folder, SystemErrorText(error)),
                              existed};
    }
    temporary = name.data();

    // what holds %1 for the system's reason.
    auto give_up = [&](const char* what) {
        // Saved first, because close and unlink may change errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return ReplaceFailure{Fill(what, SystemErrorText(error)), existed};
    };
    // mkostemp creates the file for its owner alone, so the old file's permission bits, or a new
    // file's usual ones, are set explicitly.
    if (::fchmod(fd, existed ? (old.st_mode & 07777) : NewFileMode()) != 0)
        return give_up(Tr("nie można nadać nowemu zbiorowi uprawnień: %1"));
    if (!WriteAll(fd, bytes)) return give_up(Tr("błąd zapisu: %1"));
    if (::fsync(fd) != 0) return give_up(Tr("błąd zapisu na dysk: %1"));
    // close can still report a failed write. give_up is not used from here on, as it would close
    // fd a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return ReplaceFailure{Fill(Tr("błąd zapisu: %1"), SystemErrorText(error)), existed};
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return ReplaceFailure{
            Fill(Tr("nie można zastąpić zbioru nowym: %1"), SystemErrorText(error)), existed};
    }
    SyncFolder(folder);
    return std::nullopt;
}
