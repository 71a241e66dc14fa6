#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/file_writes.h"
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
    std::string temporary = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return ReplaceFailure{"nie można utworzyć nowego zbioru w folderze " + folder + ": " +
                                  SystemErrorText(error),
                              existed};
    }
    temporary = name.data();

    auto give_up = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return ReplaceFailure{what + ": " + SystemErrorText(error), existed};
    };
    if (::fchmod(fd, existed ? (old.st_mode & 07777) : NewFileMode()) != 0)
        return give_up("nie można nadać nowemu zbiorowi uprawnień");
    if (!WriteAll(fd, bytes)) return give_up("błąd zapisu");
    if (::fsync(fd) != 0) return give_up("błąd zapisu na dysk");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return ReplaceFailure{"błąd zapisu: " + SystemErrorText(error), existed};
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return ReplaceFailure{"nie można zastąpić zbioru nowym: " + SystemErrorText(error),
                              existed};
    }
    SyncFolder(folder);
    return std::nullopt;
}
