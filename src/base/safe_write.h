#pragma once
// Writing a file the way a careful editor does, for every save of the program: the charge
// files, the pictures and the command line's outputs.
//
// A name that is a symbolic link is followed to what it names; a link that leads nowhere makes
// its target. What is then found there decides how the bytes go:
// - nothing: a new file, made under no name (O_TMPFILE) in the target's folder, written,
//   synced and given its name only once complete;
// - a regular file: the same new file, given the old file's mode, owner and group, renamed over
//   the old one, and the folder synced. Where no new file can be made in the folder, the file
//   has other hard links, or its owner or group cannot be kept, the file is written in place
//   instead: its old bytes kept in memory, then truncated, written and synced; on any failure
//   the old bytes are written back;
// - a FIFO or a character device: written into directly, as every Unix tool does;
// - a folder, a socket, a block device, a loop of links: refused, the failure saying which.
// Where the file system cannot make a file without a name, a named one is made beside the
// target; it is removed on every failure and when SIGINT, SIGTERM or SIGHUP end the program
// during the save. Nothing goes through $TMPDIR.
//
// A kill can land between naming the complete new file and renaming it over the old one, two
// system calls apart: the complete new file then stays under its staging name ".NAME.~new-XXXXXX"
// beside the target, and the next save to that target removes it.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/i18n.h"

namespace poltrax {

// The steps a failure of the writer names, in Failure::step.
inline constexpr const char* kStepExamine = TrEnNoop("examine the name");
inline constexpr const char* kStepMake = TrEnNoop("make the new file");
inline constexpr const char* kStepWrite = TrEnNoop("write the file");
inline constexpr const char* kStepPlace = TrEnNoop("put the new file in place");
// Writing in place failed and so did writing the old bytes back: the file is damaged.
inline constexpr const char* kStepRestore = TrEnNoop("write the old contents back");

// The reasons of a refused name, in Failure::reason (with kStepExamine).
inline constexpr const char* kIsFolder = TrEnNoop("it is a folder");
inline constexpr const char* kIsSocket = TrEnNoop("it is a socket");
inline constexpr const char* kIsBlockDevice = TrEnNoop("it is a block device");
inline constexpr const char* kIsLinkLoop = TrEnNoop("it is a loop of symbolic links");
inline constexpr const char* kIsOther = TrEnNoop("it is not a file that can be written");
inline constexpr const char* kNoFileName = TrEnNoop("it is not a file name");
// A FIFO no program reads from, when the writer was told not to wait for one.
inline constexpr const char* kNoReader = TrEnNoop("no program reads from the FIFO");

enum class TargetKind { Missing, Regular, Fifo, CharacterDevice };

// What a name leads to, once its links are followed, when it is something that can be written.
struct WriteTarget {
    std::string path;  // the name the bytes go to: the given one, its links followed
    TargetKind kind = TargetKind::Missing;
    // The file there (its device and inode), or for a missing one its folder's.
    dev_t device = 0;
    ino_t inode = 0;
};

// Follows the links of path and says what is there; refuses what cannot be written.
Result<WriteTarget> ExamineWriteTarget(const std::string& path);

struct WriteOptions {
    // For a FIFO: wait for a reader to open it (the command line, as every Unix tool), or fail
    // at once when there is none (the window, which must not hang).
    bool wait_for_reader = false;
};

// A write made ready: for a regular or missing file, the new file written and synced beside
// the target, under no name; for a FIFO or device, the bytes kept. Commit puts it in place;
// a staged write dropped without Commit leaves everything as it was.
class StagedWrite {
public:
    static Result<StagedWrite> Stage(const std::string& path, std::string bytes,
                                     WriteOptions options = {});
    // Bytes for an open descriptor (standard output), written when committed.
    static StagedWrite ToDescriptor(int fd, std::string bytes);
    StagedWrite(StagedWrite&& other) noexcept;
    StagedWrite& operator=(StagedWrite&& other) noexcept;
    StagedWrite(const StagedWrite&) = delete;
    StagedWrite& operator=(const StagedWrite&) = delete;
    ~StagedWrite();

    Result<> Commit();
    const WriteTarget& target() const { return target_; }

private:
    friend Result<> CommitTogether(std::vector<StagedWrite>& writes, std::size_t* failed);
    StagedWrite() = default;
    // Puts the bytes in place. Reversible: an old file is kept under the staging name until
    // Finish, so that TakeBack can return it.
    Result<> Place(bool reversible);
    void TakeBack();
    void Finish();
    void Drop();

    WriteTarget target_;
    std::string bytes_;
    WriteOptions options_;
    int fd_ = -1;            // the new file, or for a write in place the target
    std::string named_;      // the new file's name, once it has one
    std::string kept_old_;   // the old file's name after an exchange, until Finish
    bool added_ = false;     // the new file took a name that was free
    bool in_place_ = false;  // the regular file is written in place
    bool placed_ = false;
    std::string old_bytes_;  // a file written in place, as it was
    int descriptor_ = -1;    // for ToDescriptor
};

// Commits every write, or none: a failure takes back the writes already placed (the FIFOs,
// devices and descriptors, which cannot be taken back, come after every file, in their order).
// On a failure *failed, when given, is the index of the write that failed.
Result<> CommitTogether(std::vector<StagedWrite>& writes, std::size_t* failed = nullptr);

// Stages and commits in one go.
Result<> WriteFileSafely(const std::string& path, std::string_view bytes,
                         WriteOptions options = {});

// Makes every new file a named one from now on, as on a file system without nameless files
// (for the tests of that path); false goes back to nameless files where they can be made.
void UseNamedStaging(bool named);

// While a hold is set, WriteFileSafely puts nothing on the disk: each write is kept in the
// hold instead, and ReadHeld gives the last bytes held for a name. The command line holds the
// program's saves until every action has run.
struct HeldWrite {
    std::string path;
    std::string bytes;
};
struct WriteHold {
    std::vector<HeldWrite> writes;  // in the order they were made
};
void SetWriteHold(WriteHold* hold);
// The bytes last held for path, or null when none are (or no hold is set).
const std::string* ReadHeld(const std::string& path);

}  // namespace poltrax
