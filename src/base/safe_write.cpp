/*
 * Replaces a file's contents so that a failed save leaves the old contents or puts them back where
 * it can. Stage follows links to the real target and writes and syncs a new file beside it; Place
 * gives that file the target's name, and Finish or TakeBack then settles or undoes the step.
 * Targets that cannot be replaced this way are rewritten in place, and pipes, devices and caller's
 * descriptors get the bytes only in Place. Process-wide state holds the optional write hold, the
 * staging choice and the names a signal handler removes.
 */
#include "base/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#if defined(__EMSCRIPTEN__)
// The browser's C library lacks renameat2: it reports the call unknown, as an old kernel
// does, and the plain rename below is taken.
#define RENAME_NOREPLACE (1 << 0)
#define RENAME_EXCHANGE (1 << 1)
static int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif

namespace poltrax {

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The staging name of a target NAME is ".NAME" followed by this and six letters or digits.
constexpr std::string_view kStagingMark = ".~new-";
constexpr std::size_t kStagingLetters = 6;

// Set through SetWriteHold and not owned here; while it is non-null, WriteFileSafely queues into
// it and ReadHeld searches it.
WriteHold* g_hold = nullptr;
#if defined(__EMSCRIPTEN__)
// The browser's file system has no nameless files and no second names: always a named one.
bool g_named_staging = true;
#else
bool g_named_staging = false;
#endif

Failure SystemFailure(const char* step, int error) {
    return Failure{step, std::strerror(error), error};
}

// Purely textual: "a" gives ".", "/a" gives "/" and "d/a" gives "d", so the result can be opened
// or joined with a name without a special case.
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Empty when the path ends in a slash, which ExamineWriteTarget relies on to refuse such a path.
std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mask can be read only by setting it, so 0 goes in for a moment and the old one is put back.
// A mask of 022 gives 0666 & ~022 = 0644.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Every byte to fd, going on after interruptions; the error number on a failure, else 0.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take fewer bytes than offered; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes from offset 0 whatever the descriptor's own position is, so a file just read or truncated
// needs no seek. Returns the error number, or 0 when every byte is out.
int PwriteAll(int fd, std::string_view bytes) {
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return 0;
}

// The whole of a file from its start; the error number on a failure, else 0.
int ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Zero bytes read marks the end of the file, the one way out with success.
        if (n == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A target "d/a.txt" gives something like "d/.a.txt.~new-Xy3k9Q". The name lies in the target's
// own folder because rename and link work only within one file system.
std::string StagingName(const std::string& target) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::string name = FolderOf(target) + "/." + NameOf(target) + std::string(kStagingMark);
    // The alphabet has 26 + 26 + 10 = 62 characters, hence the remainder by 62.
    for (std::size_t i = 0; i < kStagingLetters; ++i) name += kLetters[random() % 62];
    return name;
}

// Removes what an earlier save of target, ended between naming its new file and renaming it,
// left under a staging name.
void RemoveStaleStaging(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = "." + NameOf(target) + std::string(kStagingMark);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Both length and prefix must match. For "a.txt" the prefix ".a.txt.~new-" has 12
        // characters, so only names of 18 are removed.
        if (name.size() != prefix.size() + kStagingLetters || !name.starts_with(prefix)) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Named new files, removed should SIGINT, SIGTERM or SIGHUP end the program before their save
// does. The handler reads only these fixed slots.
constexpr int kSlots = 16;
// Fixed buffers, since a signal handler must neither allocate nor touch a std::string that may be
// half changed.
char g_slot_name[kSlots][PATH_MAX];
volatile sig_atomic_t g_slot_used[kSlots];
// Counts taken slots, so that the handlers are installed with the first and removed with the last.
int g_slots_in_use = 0;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The dispositions found before ours, in the order of kCleanedSignals.
struct sigaction g_previous[3];

// Unlinks every registered name, then restores the default action and raises the signal again, so
// the parent process sees the program ended by that signal. It keeps to calls that are allowed in
// a handler.
void RemoveNamedAndDie(int signal) {
    for (int i = 0; i < kSlots; ++i)
        if (g_slot_used[i]) ::unlink(g_slot_name[i]);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Registers a staging name for removal by the signal handler. Returns -1 when the name does not
// fit or all 16 slots are taken; callers go on regardless, and such a file is merely not removed
// on a signal.
int TakeSlot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_slot_used[i]) continue;
        std::memcpy(g_slot_name[i], name.c_str(), name.size() + 1);
        if (g_slots_in_use++ == 0) {
            struct sigaction action {};
            action.sa_handler = RemoveNamedAndDie;
            sigemptyset(&action.sa_mask);
            for (int s = 0; s < 3; ++s) ::sigaction(kCleanedSignals[s], &action, &g_previous[s]);
        }
        // Marked only after the name is copied, so the handler does not unlink a half-written
        // name.
        g_slot_used[i] = 1;
        return i;
    }
    return -1;
}

// A name that got no slot is not found and changes nothing, so callers need not remember whether
// TakeSlot succeeded.
void FreeSlot(const std::string& name) {
    for (int i = 0; i < kSlots; ++i) {
        if (!g_slot_used[i] || name != g_slot_name[i]) continue;
        g_slot_used[i] = 0;
        if (--g_slots_in_use == 0)
            for (int s = 0; s < 3; ++s) ::sigaction(kCleanedSignals[s], &g_previous[s], nullptr);
        return;
    }
}

// While alive, a write to a pipe whose reader went away fails with EPIPE instead of ending the
// program.
class PipeSignalIgnored {
public:
    // The disposition belongs to the whole process, so the previous one is kept and put back as
    // soon as the write is over.
    PipeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

}  // namespace

// Resolves the links by hand, one at a time, so that a save through a link replaces the file it
// leads to and not the link itself. A link to a name that does not exist yields that name as a
// Missing target.
Result<WriteTarget> ExamineWriteTarget(const std::string& given) {
    const std::string name = NameOf(given);
    if (given.empty() || name.empty() || name == "." || name == "..")
        return Failure{kStepExamine, kNoFileName};
    std::string path = given;
    struct stat st {};
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &st) != 0) {
            const int error = errno;
            if (error == ELOOP) return Failure{kStepExamine, kIsLinkLoop, ELOOP};
            if (error != ENOENT) return SystemFailure(kStepExamine, error);
            // Nothing there: the file is made, in a folder that must exist.
            WriteTarget target{path, TargetKind::Missing};
            const std::string leaf = NameOf(path);
            if (leaf.empty() || leaf == "." || leaf == "..")
                return Failure{kStepExamine, kNoFileName};
            struct stat folder {};
            if (::stat(FolderOf(path).c_str(), &folder) != 0)
                return SystemFailure(kStepExamine, errno);
            if (!S_ISDIR(folder.st_mode)) return SystemFailure(kStepExamine, ENOTDIR);
            // A missing file has no identity of its own, so a Missing target carries the device
            // and inode of its folder.
            target.device = folder.st_dev;
            target.inode = folder.st_ino;
            return target;
        }
        if (!S_ISLNK(st.st_mode)) break;
        // Forty links are followed; a forty-first is reported as a loop.
        if (links == kMaxLinks) return Failure{kStepExamine, kIsLinkLoop, ELOOP};
        char to[PATH_MAX];
        // readlink does not end the text with a zero, so one byte is kept back for it.
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
        if (n < 0) return SystemFailure(kStepExamine, errno);
        to[n] = '\0';
        // A relative link counts from the folder of the link, not from the working directory:
        // "/a/b" pointing to "c/d" becomes "/a/c/d".
        path = to[0] == '/' ? std::string(to) : FolderOf(path) + "/" + to;
    }
    WriteTarget target{path, TargetKind::Regular, st.st_dev, st.st_ino};
    if (S_ISREG(st.st_mode)) {
        target.kind = TargetKind::Regular;
    } else if (S_ISFIFO(st.st_mode)) {
        target.kind = TargetKind::Fifo;
    } else if (S_ISCHR(st.st_mode)) {
        target.kind = TargetKind::CharacterDevice;
    } else if (S_ISDIR(st.st_mode)) {
        return Failure{kStepExamine, kIsFolder, EISDIR};
    } else if (S_ISSOCK(st.st_mode)) {
        return Failure{kStepExamine, kIsSocket};
    } else if (S_ISBLK(st.st_mode)) {
        return Failure{kStepExamine, kIsBlockDevice};
    } else {
        return Failure{kStepExamine, kIsOther};
    }
    // What may not be opened for writing is not replaced behind its owner's back either.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemFailure(kStepExamine, errno);
    return target;
}

// Does all that can fail early while the target keeps its contents. On success the result holds a
// complete synced new file, an open descriptor for writing in place, or, for a pipe or device,
// just the bytes.
Result<StagedWrite> StagedWrite::Stage(const std::string& path, std::string bytes,
                                       WriteOptions options) {
    Result<WriteTarget> examined = ExamineWriteTarget(path);
    if (!examined) return examined.failure();
    StagedWrite staged;
    staged.target_ = std::move(*examined);
    staged.bytes_ = std::move(bytes);
    staged.options_ = options;
    const WriteTarget& target = staged.target_;
    if (target.kind == TargetKind::Fifo || target.kind == TargetKind::CharacterDevice)
        return staged;

    struct stat old {};
    const bool regular = target.kind == TargetKind::Regular;
    if (regular && ::stat(target.path.c_str(), &old) != 0)
        return SystemFailure(kStepExamine, errno);
    // Another name of the same file would keep the old contents: the file is written in place.
    bool in_place = regular && old.st_nlink > 1;

    const std::string folder = FolderOf(target.path);
    if (!in_place) {
        RemoveStaleStaging(target.path);
        int fd =
            g_named_staging ? -1 : ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Forced named staging poses as a file system without nameless files, so both take the
        // branch below.
        int error = g_named_staging ? EOPNOTSUPP : fd < 0 ? errno : 0;
        if (fd < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)) {
            // No nameless files here: a named one, removed on every way out.
            std::string name = StagingName(target.path);
            // Opened for the owner alone until the final permissions are set below; O_EXCL refuses
            // a name that already exists.
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            error = fd < 0 ? errno : 0;
            if (fd >= 0) {
                staged.named_ = name;
                TakeSlot(name);
            }
        }
        if (fd < 0) {
            // A folder that takes no new file can still hold a file written in place.
            if (!regular || (error != EACCES && error != EPERM && error != EROFS))
                return SystemFailure(kStepMake, error);
            in_place = true;
        } else {
            staged.fd_ = fd;
            if (regular) {
                // Changing the owner usually needs privileges. When the new file cannot take the
                // old owner and group, the old file is written in place, which keeps both.
                const bool owner_kept = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                                        ::fchown(fd, old.st_uid, old.st_gid) == 0;
                if (!owner_kept) {
                    staged.Drop();
                    in_place = true;
                } else if (::fchmod(fd, old.st_mode & 07777) != 0) {
                    // Saved first, because the close and unlink in Drop may change errno.
                    const int e = errno;
                    staged.Drop();
                    return SystemFailure(kStepMake, e);
                }
            } else if (!staged.named_.empty() && ::fchmod(fd, NewFileMode()) != 0) {
                const int e = errno;
                staged.Drop();
                return SystemFailure(kStepMake, e);
            }
        }
    }
    if (in_place) {
        // Opened for reading too, because Place first saves the old contents to be able to restore
        // them. Nothing is changed yet, and bytes_ stays filled for Place.
        staged.fd_ = ::open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (staged.fd_ < 0) return SystemFailure(kStepWrite, errno);
        staged.in_place_ = true;
        return staged;
    }
    int error = WriteAll(staged.fd_, staged.bytes_);
    // The contents must be on the disk before the name points to them, or a crash after the rename
    // could leave an empty or partial file.
    if (error == 0 && ::fsync(staged.fd_) != 0) error = errno;
    if (error != 0) {
        staged.Drop();
        return SystemFailure(kStepWrite, error);
    }
    // The new file holds the bytes now, so their memory is given back before the write waits for
    // Place.
    staged.bytes_.clear();
    staged.bytes_.shrink_to_fit();
    return staged;
}

StagedWrite::StagedWrite(StagedWrite&& other) noexcept { *this = std::move(other); }

// Releases what this object staged, then takes over the other's descriptor and names and resets
// them there, so the other's destructor does not close or unlink what has moved.
StagedWrite& StagedWrite::operator=(StagedWrite&& other) noexcept {
    if (this == &other) return *this;
    Drop();
    target_ = std::move(other.target_);
    bytes_ = std::move(other.bytes_);
    options_ = other.options_;
    fd_ = std::exchange(other.fd_, -1);
    named_ = std::exchange(other.named_, {});
    kept_old_ = std::exchange(other.kept_old_, {});
    added_ = std::exchange(other.added_, false);
    in_place_ = std::exchange(other.in_place_, false);
    placed_ = std::exchange(other.placed_, false);
    old_bytes_ = std::exchange(other.old_bytes_, {});
    descriptor_ = std::exchange(other.descriptor_, -1);
    return *this;
}

// A write already in place is finished, not undone; one that was only staged is dropped and its
// target stays as it was.
StagedWrite::~StagedWrite() {
    if (placed_) Finish();
    Drop();
}

// Closing a nameless file makes it vanish, while a named one must be unlinked. Calling it again
// does no harm, as each resource is cleared when released.
void StagedWrite::Drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!named_.empty()) {
        ::unlink(named_.c_str());
        FreeSlot(named_);
        named_.clear();
    }
    in_place_ = false;
}

// The descriptor stays the caller's: it is written to in Place but not closed here.
StagedWrite StagedWrite::ToDescriptor(int fd, std::string bytes) {
    StagedWrite staged;
    staged.descriptor_ = fd;
    staged.bytes_ = std::move(bytes);
    return staged;
}

// Makes the new contents visible at the target. With reversible set, the old file is kept under
// the staging name where the system can exchange two names, so that TakeBack can return it.
Result<> StagedWrite::Place(bool reversible) {
    const std::string& path = target_.path;
    if (descriptor_ >= 0) {
        PipeSignalIgnored pipe_signal;
        if (const int error = WriteAll(descriptor_, bytes_); error != 0)
            return SystemFailure(kStepWrite, error);
        // Cleared so that the bytes do not go out twice; placed_ stays false, as there is nothing
        // to finish or take back.
        descriptor_ = -1;
        return {};
    }
    if (target_.kind == TargetKind::Fifo || target_.kind == TargetKind::CharacterDevice) {
        const bool fifo = target_.kind == TargetKind::Fifo;
        // Opening a FIFO for writing blocks until a reader comes; with O_NONBLOCK it fails at once
        // with ENXIO instead.
        const int flags =
            O_WRONLY | O_CLOEXEC | O_NOCTTY | (fifo && !options_.wait_for_reader ? O_NONBLOCK : 0);
        int fd;
        do fd = ::open(path.c_str(), flags);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == ENXIO && fifo) return Failure{kStepWrite, kNoReader, ENXIO};
            return SystemFailure(kStepWrite, errno);
        }
        // Only the opening was not to wait. Left non-blocking, a write to a full pipe would fail
        // with EAGAIN.
        if (flags & O_NONBLOCK) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        PipeSignalIgnored pipe_signal;
        int error = WriteAll(fd, bytes_);
        // A device may report a failed write only on close, but an earlier error takes precedence.
        if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        if (error != 0) return SystemFailure(kStepWrite, error);
        placed_ = true;
        return {};
    }
    if (fd_ < 0) return Failure{kStepWrite, "the write was already put in place"};

    if (in_place_) {
        // The old contents are read whole before the truncation, as they are the only copy to
        // restore from.
        int error = ReadAll(fd_, old_bytes_);
        if (error == 0 && ::ftruncate(fd_, 0) != 0) error = errno;
        if (error == 0) error = PwriteAll(fd_, bytes_);
        if (error == 0 && ::fsync(fd_) != 0) error = errno;
        if (error != 0) {
            const bool restored =
                ::ftruncate(fd_, 0) == 0 && PwriteAll(fd_, old_bytes_) == 0 && ::fsync(fd_) == 0;
            Drop();
            // The step tells the two outcomes apart: kStepWrite means the old contents are back,
            // kStepRestore that putting them back failed as well.
            return SystemFailure(restored ? kStepWrite : kStepRestore, error);
        }
        placed_ = true;
        return {};
    }

    // The complete new file takes a name beside the target first, where it has none yet.
    if (named_.empty()) {
        // Linking through this entry, with the symlink followed, gives the nameless file its first
        // name.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (target_.kind == TargetKind::Missing && !reversible) {
            // A name that is free: the file takes it whole.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                added_ = true;
                placed_ = true;
                return {};
            }
            // EEXIST means that something took the name after the examination; the save goes on
            // through a staging name and a rename, which replaces it.
            if (errno != EEXIST) return SystemFailure(kStepPlace, errno);
        }
        const std::string staging = StagingName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, staging.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return SystemFailure(kStepPlace, errno);
        named_ = staging;
        TakeSlot(named_);
    }
    if (reversible) {
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0) {
            // Swaps the two names in one step, so at no moment is the target's name absent.
            if (::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) ==
                0) {
                // The staging name now holds the old file. It keeps its signal slot until Finish
                // or TakeBack frees it.
                kept_old_ = std::exchange(named_, {});
                placed_ = true;
                return {};
            }
            // EINVAL and ENOSYS mean that the file system or the kernel does not know the
            // exchange; the plain rename below is taken then.
            if (errno != EINVAL && errno != ENOSYS) return SystemFailure(kStepPlace, errno);
        } else if (::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, path.c_str(),
                               RENAME_NOREPLACE) == 0) {
            FreeSlot(named_);
            named_.clear();
            added_ = true;
            placed_ = true;
            return {};
        } else if (errno != EINVAL && errno != ENOSYS && errno != EEXIST) {
            return SystemFailure(kStepPlace, errno);
        }
    }
    if (::rename(named_.c_str(), path.c_str()) != 0) return SystemFailure(kStepPlace, errno);
    FreeSlot(named_);
    named_.clear();
    placed_ = true;
    return {};
}

// Undoes a placed write by the way it was placed: old bytes written back, names exchanged again,
// or an added file removed. What went to a pipe or device cannot be recalled.
void StagedWrite::TakeBack() {
    if (!placed_) return;
    placed_ = false;
    if (in_place_) {
        if (::ftruncate(fd_, 0) == 0 && PwriteAll(fd_, old_bytes_) == 0) ::fsync(fd_);
    } else if (!kept_old_.empty()) {
        // The old file comes back; the new one, now under the staging name, goes.
        if (::renameat2(AT_FDCWD, kept_old_.c_str(), AT_FDCWD, target_.path.c_str(),
                        RENAME_EXCHANGE) == 0)
            ::unlink(kept_old_.c_str());
        FreeSlot(kept_old_);
        kept_old_.clear();
    } else if (added_) {
        ::unlink(target_.path.c_str());
    }
    Drop();
}

// Gives up the way back: the kept old file and old bytes go, and TakeBack does nothing afterwards.
void StagedWrite::Finish() {
    if (!placed_) return;
    placed_ = false;
    if (!kept_old_.empty()) {
        ::unlink(kept_old_.c_str());
        FreeSlot(kept_old_);
        kept_old_.clear();
    }
    // Only a new directory entry needs this sync; a file written in place kept its entry and was
    // synced in Place. It must come before Drop, which closes fd_ and clears in_place_.
    if (fd_ >= 0 && target_.kind != TargetKind::Fifo &&
        target_.kind != TargetKind::CharacterDevice && !in_place_)
        SyncFolder(FolderOf(target_.path));
    old_bytes_.clear();
    Drop();
}

Result<> StagedWrite::Commit() {
    // A single write has no others to be undone with, so it needs no way back.
    Result<> placed = Place(false);
    if (!placed) return placed;
    Finish();
    return {};
}

// Places writes that are already staged, and on a failure takes back those placed before it, in
// reverse order. If given, failed receives the index in writes, not in the order of placing.
Result<> CommitTogether(std::vector<StagedWrite>& writes, std::size_t* failed) {
    auto direct = [](const StagedWrite& w) {
        return w.descriptor_ >= 0 || w.target_.kind == TargetKind::Fifo ||
               w.target_.kind == TargetKind::CharacterDevice;
    };
    // Writes that cannot be undone go last, after every file is in place: a pipe, file A and file
    // B are placed in the order 1, 2, 0.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < writes.size(); ++i)
        if (!direct(writes[i])) order.push_back(i);
    for (std::size_t i = 0; i < writes.size(); ++i)
        if (direct(writes[i])) order.push_back(i);
    for (std::size_t i = 0; i < order.size(); ++i) {
        Result<> placed = writes[order[i]].Place(true);
        if (!placed) {
            for (std::size_t k = i; k-- > 0;) writes[order[k]].TakeBack();
            if (failed != nullptr) *failed = order[i];
            return placed;
        }
    }
    // Old files are let go only after every write has succeeded.
    for (std::size_t i : order) writes[i].Finish();
    return {};
}

Result<> WriteFileSafely(const std::string& path, std::string_view bytes, WriteOptions options) {
    // Under a hold the target is not even examined, so a bad path raises no failure here.
    if (g_hold != nullptr) {
        g_hold->writes.push_back(HeldWrite{path, std::string(bytes)});
        return {};
    }
    Result<StagedWrite> staged = StagedWrite::Stage(path, std::string(bytes), options);
    if (!staged) return staged.failure();
    return staged->Commit();
}

void SetWriteHold(WriteHold* hold) { g_hold = hold; }

void UseNamedStaging(bool named) { g_named_staging = named; }

const std::string* ReadHeld(const std::string& path) {
    if (g_hold == nullptr) return nullptr;
    // Searched from the newest, so the last of several writes to one path wins. Paths are compared
    // as text: "a" and "./a" count as different.
    for (auto it = g_hold->writes.rbegin(); it != g_hold->writes.rend(); ++it)
        if (it->path == path) return &it->bytes;
    return nullptr;
}

}  // namespace poltrax
