#include "cli/outputs.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "base/file_writes.h"
#include "base/i18n.h"
#include "cli/shown.h"

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

std::string CannotWrite(const std::string& given, const std::string& why) {
    return Fill(TrEn("cannot write %1: %2"), Shown(given), why);
}

std::string SystemError(int error) { return std::strerror(error); }

using poltrax::NewFileMode;
using poltrax::SyncFolder;
using poltrax::WriteAll;

// One file output on its way: written beside its target, then put in its place.
struct Placing {
    const Output* output;
    // The new file beside the target; once exchanged with the target, the file it replaced.
    std::string temp;
    enum State { kWritten, kExchanged, kAdded, kReplaced } state = kWritten;
};

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// Writes the output's bytes into a new file in its target's folder, with the permissions the
// target has or, for a new file, what the umask allows.
std::optional<std::string> WriteBeside(const Output& output, std::string& temp) {
    const std::string& given = output.target.given;
    std::string pattern = (fs::path(FolderOf(output.target.path)) / ".poltrax-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp makes a new file, never one a planted link leads to.
    int fd = ::mkstemp(name.data());
    if (fd < 0) return CannotWrite(given, SystemError(errno));
    temp.assign(name.data());

    mode_t mode;
    struct stat existing;
    if (::stat(output.target.path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 0777;
    } else {
        mode = NewFileMode();
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, output.bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        temp.clear();
        return CannotWrite(given, SystemError(error));
    }
    return std::nullopt;
}

// Puts a written file in its target's place. An existing target is exchanged with it, so that
// it can come back should a later output fail; where the file system cannot exchange, it is
// replaced.
std::optional<std::string> PutInPlace(Placing& p) {
    const std::string& target = p.output->target.path;
    const std::string& given = p.output->target.given;
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat now;
        bool exists = ::lstat(target.c_str(), &now) == 0;
        if (!exists && errno != ENOENT) return CannotWrite(given, SystemError(errno));
        // What is there now counts, not what was there when the name was checked.
        if (exists && !S_ISREG(now.st_mode)) return CannotWrite(given, TrEn("not a regular file"));
        if (!exists) {
            if (::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, target.c_str(),
                            RENAME_NOREPLACE) == 0) {
                p.state = Placing::kAdded;
                return std::nullopt;
            }
            if (errno == EEXIST) continue;  // made meanwhile: replace it as any other
            if (errno != EINVAL && errno != ENOSYS) return CannotWrite(given, SystemError(errno));
            // No such rename here: a link is made only where no file is.
            if (::link(p.temp.c_str(), target.c_str()) != 0) {
                if (errno == EEXIST) continue;
                return CannotWrite(given, SystemError(errno));
            }
            ::unlink(p.temp.c_str());
            p.temp.clear();
            p.state = Placing::kAdded;
            return std::nullopt;
        }
        if (::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
            0) {
            p.state = Placing::kExchanged;
            return std::nullopt;
        }
        if (errno == ENOENT) continue;  // removed meanwhile: add it as a new one
        if (errno != EINVAL && errno != ENOSYS) return CannotWrite(given, SystemError(errno));
        if (::rename(p.temp.c_str(), target.c_str()) != 0)
            return CannotWrite(given, SystemError(errno));
        p.temp.clear();
        p.state = Placing::kReplaced;
        return std::nullopt;
    }
    return CannotWrite(given, TrEn("the file kept changing while it was written"));
}

// Takes back what was done, the last first.
void TakeBack(std::vector<Placing>& files) {
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        Placing& p = *it;
        const std::string& target = p.output->target.path;
        switch (p.state) {
            case Placing::kWritten:
                if (!p.temp.empty()) ::unlink(p.temp.c_str());
                break;
            case Placing::kExchanged:
                // The earlier file goes back; the new one, now beside it, goes.
                if (::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, target.c_str(),
                                RENAME_EXCHANGE) == 0)
                    ::unlink(p.temp.c_str());
                else
                    ::rename(p.temp.c_str(), target.c_str());
                break;
            case Placing::kAdded:
                ::unlink(target.c_str());
                break;
            case Placing::kReplaced:
                break;  // the file system could not keep the earlier one
        }
    }
    files.clear();
}

// Standard output, written whole. A reader that went away makes this fail rather than end the
// program halfway through putting the files in place.
std::optional<std::string> WriteStandardOutput(const std::string& bytes) {
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::fflush(stdout);
    bool written = WriteAll(STDOUT_FILENO, bytes);
    int error = errno;
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (!written) return Fill(TrEn("cannot write to standard output: %1"), SystemError(error));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ResolveOutput(const std::string& given, OutputTarget& target) {
    target = OutputTarget{};
    target.given = given;
    if (given == "-") {
        target.standard_output = true;
        return std::nullopt;
    }
    std::error_code error;
    fs::path path = fs::absolute(given, error);
    if (error) return CannotWrite(given, error.message());

    // A link at the end of the name leads to the file that is written, and so on.
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) break;
            return CannotWrite(given, SystemError(errno));
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return CannotWrite(given, SystemError(ELOOP));
        fs::path to = fs::read_symlink(path, error);
        if (error) return CannotWrite(given, error.message());
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return CannotWrite(given, TrEn("not a file name"));

    std::unique_ptr<char, decltype(&std::free)> folder(::realpath(path.parent_path().c_str(),
                                                                  nullptr),
                                                       &std::free);
    if (!folder) return CannotWrite(given, SystemError(errno));
    struct stat folder_stat;
    if (::stat(folder.get(), &folder_stat) != 0) return CannotWrite(given, SystemError(errno));
    if (!S_ISDIR(folder_stat.st_mode)) return CannotWrite(given, SystemError(ENOTDIR));
    target.path = (fs::path(folder.get()) / name).string();

    struct stat st;
    if (::lstat(target.path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return CannotWrite(given, TrEn("not a regular file"));
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
            return CannotWrite(given, SystemError(errno));
        target.exists = true;
        target.device = st.st_dev;
        target.inode = st.st_ino;
    } else if (errno != ENOENT) {
        return CannotWrite(given, SystemError(errno));
    } else {
        // A file yet to be made is known by its folder and its name.
        target.device = folder_stat.st_dev;
        target.inode = folder_stat.st_ino;
    }
    // The new picture is made beside the target, so the folder must take a new file.
    if (::faccessat(AT_FDCWD, folder.get(), W_OK | X_OK, AT_EACCESS) != 0)
        return CannotWrite(given, SystemError(errno));
    return std::nullopt;
}

bool SameOutput(const OutputTarget& a, const OutputTarget& b) {
    if (a.standard_output || b.standard_output) return a.standard_output == b.standard_output;
    if (a.exists != b.exists) return false;
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return a.device == b.device && a.inode == b.inode &&
           fs::path(a.path).filename() == fs::path(b.path).filename();
}

std::optional<std::string> WriteOutputs(const std::vector<Output>& outputs) {
    std::vector<Placing> files;
    const Output* to_standard_output = nullptr;
    for (const Output& output : outputs) {
        if (output.target.standard_output) {
            to_standard_output = &output;
            continue;
        }
        files.push_back(Placing{&output, {}});
        if (auto reason = WriteBeside(output, files.back().temp)) {
            files.pop_back();
            TakeBack(files);
            return reason;
        }
    }
    for (Placing& p : files) {
        if (auto reason = PutInPlace(p)) {
            TakeBack(files);
            return reason;
        }
    }
    if (to_standard_output != nullptr) {
        if (auto reason = WriteStandardOutput(to_standard_output->bytes)) {
            TakeBack(files);
            return reason;
        }
    }
    std::set<std::string> folders;
    for (Placing& p : files) {
        if (p.state == Placing::kExchanged) ::unlink(p.temp.c_str());
        folders.insert(FolderOf(p.output->target.path));
    }
    for (const std::string& folder : folders) SyncFolder(folder);
    return std::nullopt;
}
