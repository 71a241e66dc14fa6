// The one writer every save goes through: what each kind of name gets, what a failure leaves,
// and that no kill or signal during a save leaves a damaged file or a stray one beside it.

#include "base/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "base/bounded_read.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace poltrax;

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct stat Stat(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st;
}

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "poltrax-write-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::permissions(folder, fs::perms(0755));
    }
    void TearDown() override {
        UseNamedStaging(false);
        fs::permissions(folder, fs::perms(0755));
        fs::remove_all(folder);
    }
    std::set<std::string> Names() const {
        std::set<std::string> have;
        for (const auto& entry : fs::directory_iterator(folder))
            have.insert(entry.path().filename().string());
        return have;
    }
    std::string At(const char* name) const { return (folder / name).string(); }
    // Runs check in a child process, as the user nobody when other_user and the tests run as
    // root; true when every check in it held.
    static bool InChild(const std::function<bool()>& check, bool other_user = false) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            if (other_user && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    fs::path folder;
};

const bool kRoot = ::geteuid() == 0;

// Each kind of name, written with "new": what the name leads to afterwards, and what is in the
// folder. The names that cannot be written are refused saying what they are.
TEST_F(SafeWrite, EachKindOfNameGetsWhatItShould) {
    const mode_t mask = ::umask(022);
    Put(folder / "regular", "old");
    fs::permissions(folder / "regular", fs::perms(0640));
    Put(folder / "real", "old");
    fs::create_symlink("real", folder / "link");
    fs::create_directory(folder / "sub");
    fs::create_symlink("sub/made", folder / "dangling");
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    Put(folder / "hard", "old");
    fs::create_hard_link(folder / "hard", folder / "sub/other-name");
    fs::create_directory(folder / "folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, At("socket").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (kRoot) {  // nodes of the test's own, never the system's
        ASSERT_EQ(::mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod(At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        ASSERT_EQ(::mknod(At("block").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    }
    const ino_t regular_inode = Stat(folder / "regular").st_ino;
    const ino_t hard_inode = Stat(folder / "hard").st_ino;

    struct Case {
        const char* name;
        bool root_only;
        const char* reason;  // nullptr: written
    };
    const Case cases[] = {
        {"regular", false, nullptr},
        {"new", false, nullptr},
        {"link", false, nullptr},
        {"dangling", false, nullptr},
        {"hard", false, nullptr},
        {"null", true, nullptr},
        {"loop1", false, kIsLinkLoop},
        {"folder", false, kIsFolder},
        {"folder/", false, kNoFileName},
        {"socket", false, kIsSocket},
        {"block", true, kIsBlockDevice},
        {"full", true, "No space left on device"},
        {"missing/new", false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        if (c.root_only && !kRoot) continue;
        Result<> written = WriteFileSafely(At(c.name), "new");
        if (c.reason == nullptr) {
            EXPECT_TRUE(written) << c.name << ": " << written.failure().text();
        } else {
            ASSERT_FALSE(written) << c.name;
            EXPECT_EQ(written.failure().reason, c.reason) << c.name;
        }
    }
    ::umask(mask);
    ::close(sock);

    // A regular file is replaced by a new one, with the old one's mode.
    EXPECT_EQ(Contents(folder / "regular"), "new");
    EXPECT_NE(Stat(folder / "regular").st_ino, regular_inode);
    EXPECT_EQ(Stat(folder / "regular").st_mode & 07777, 0640u);
    EXPECT_EQ(Stat(folder / "new").st_mode & 07777, 0644u);
    // Links are followed, and stay links; one leading nowhere makes its target.
    EXPECT_EQ(Contents(folder / "real"), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(Contents(folder / "sub/made"), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    // A file of several names is written in place: every name shows the new bytes.
    EXPECT_EQ(Stat(folder / "hard").st_ino, hard_inode);
    EXPECT_EQ(Contents(folder / "sub/other-name"), "new");
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    if (kRoot) {
        EXPECT_TRUE(fs::is_character_file(folder / "null"));
        EXPECT_TRUE(fs::is_block_file(folder / "block"));
    }
    std::set<std::string> expected = {"regular", "new",   "real", "link",   "sub",   "dangling",
                                      "loop1",   "loop2", "hard", "folder", "socket"};
    if (kRoot) expected.insert({"null", "full", "block"});
    EXPECT_EQ(Names(), expected);
}

TEST_F(SafeWrite, AFifoIsWrittenIntoAndOneWithoutReaderFailsAtOnce) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    Result<> alone = WriteFileSafely(At("fifo"), "bytes");
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.failure().reason, kNoReader);

    std::string read;
    std::thread reader([&] { read = Contents(folder / "fifo"); });
    EXPECT_TRUE(WriteFileSafely(At("fifo"), std::string(200000, 'f'), {.wait_for_reader = true}));
    reader.join();
    EXPECT_EQ(read, std::string(200000, 'f'));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_EQ(Names(), std::set<std::string>{"fifo"});
}

// A folder the user cannot write, holding a file the user can: the file is written in place.
// A file the user may only read is not replaced through a folder the user may write.
TEST_F(SafeWrite, PermissionsOfTheFolderAndTheFile) {
    Put(folder / "theirs", "old");
    fs::permissions(folder / "theirs", fs::perms(0666));
    const ino_t inode = Stat(folder / "theirs").st_ino;
    fs::permissions(folder, fs::perms(0555));
    const std::string path = At("theirs");
    EXPECT_TRUE(InChild([&] { return WriteFileSafely(path, "new").ok(); }, true));
    EXPECT_EQ(Contents(folder / "theirs"), "new");
    EXPECT_EQ(Stat(folder / "theirs").st_ino, inode);
    EXPECT_EQ(Stat(folder / "theirs").st_uid, ::geteuid());  // still its owner's

    fs::permissions(folder, fs::perms(0777));
    fs::permissions(folder / "theirs", fs::perms(0644));
    EXPECT_TRUE(InChild(
        [&] {
            Result<> written = WriteFileSafely(path, "newer");
            return !written && written.failure().error == EACCES;
        },
        true));
    EXPECT_EQ(Contents(folder / "theirs"), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"theirs"});
}

TEST_F(SafeWrite, AnotherOwnersFileKeepsItsOwnerWhereTheProcessMayGiveIt) {
    if (!kRoot) GTEST_SKIP() << "only root may give a file to another user";
    Put(folder / "theirs", "old");
    ASSERT_EQ(::chown(At("theirs").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileSafely(At("theirs"), "new"));
    EXPECT_EQ(Contents(folder / "theirs"), "new");
    EXPECT_EQ(Stat(folder / "theirs").st_uid, 65534u);
    EXPECT_EQ(Stat(folder / "theirs").st_gid, 65534u);
}

// A write cut short (the file-size limit stands in for a full disk) keeps the old file,
// whether it was to replace it or to be written in place, and leaves nothing beside it.
TEST_F(SafeWrite, AFullDiskKeepsTheOldFile) {
    Put(folder / "single", "old single");
    Put(folder / "hard", "old hard");
    fs::create_hard_link(folder / "hard", folder / "other");
    for (bool named : {false, true}) {
        for (const char* name : {"single", "hard"}) {
            const std::string path = At(name);
            EXPECT_TRUE(InChild([&] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{100, 100};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
                UseNamedStaging(named);
                Result<> written = WriteFileSafely(path, std::string(10000, '7'));
                return !written && written.failure().step == std::string(kStepWrite) &&
                       written.failure().error == EFBIG;
            })) << name;
        }
    }
    EXPECT_EQ(Contents(folder / "single"), "old single");
    EXPECT_EQ(Contents(folder / "other"), "old hard");
    EXPECT_EQ(Names(), (std::set<std::string>{"single", "hard", "other"}));
}

// Where new files must have a name, SIGINT, SIGTERM and SIGHUP during the save still leave
// nothing beside the target; the old file stays.
TEST_F(SafeWrite, ANamedNewFileGoesWhenASignalEndsTheSave) {
    Put(folder / "target", "old");
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string path = At("target");
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            UseNamedStaging(true);
            Result<StagedWrite> staged = StagedWrite::Stage(path, "new");
            if (!staged) ::_exit(1);
            ::raise(sig);
            ::_exit(2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
        EXPECT_EQ(Contents(folder / "target"), "old");
        EXPECT_EQ(Names(), std::set<std::string>{"target"}) << sig;
    }
}

// Outputs committed together: one that fails takes back those already in place.
TEST_F(SafeWrite, WritesCommittedTogetherAllHappenOrNone) {
    Put(folder / "a", "old a");
    Put(folder / "hard", "old hard");
    fs::create_hard_link(folder / "hard", folder / "other");
    fs::create_directory(folder / "sub");
    std::vector<StagedWrite> writes;
    for (const char* name : {"a", "hard", "made", "sub/late"}) {
        Result<StagedWrite> staged = StagedWrite::Stage(At(name), std::string("new ") + name);
        ASSERT_TRUE(staged) << name;
        writes.push_back(std::move(*staged));
    }
    fs::remove(folder / "sub");  // the last one's folder goes before it is put in place
    std::size_t failed = 99;
    Result<> done = CommitTogether(writes, &failed);
    ASSERT_FALSE(done);
    EXPECT_EQ(failed, 3u);
    EXPECT_EQ(Contents(folder / "a"), "old a");
    EXPECT_EQ(Contents(folder / "other"), "old hard");
    EXPECT_EQ(Names(), (std::set<std::string>{"a", "hard", "other"}));

    writes.clear();
    for (const char* name : {"a", "hard", "made"})
        writes.push_back(std::move(*StagedWrite::Stage(At(name), std::string("new ") + name)));
    ASSERT_TRUE(CommitTogether(writes));
    EXPECT_EQ(Contents(folder / "a"), "new a");
    EXPECT_EQ(Contents(folder / "other"), "new hard");
    EXPECT_EQ(Contents(folder / "made"), "new made");
    EXPECT_EQ(Names(), (std::set<std::string>{"a", "hard", "other", "made"}));
}

TEST_F(SafeWrite, AHoldKeepsWritesOffTheDiskAndReadsThemBack) {
    WriteHold hold;
    SetWriteHold(&hold);
    EXPECT_TRUE(WriteFileSafely(At("held"), "first"));
    EXPECT_TRUE(WriteFileSafely(At("held"), "second"));
    Result<std::string> back = ReadFileBounded(At("held"), 100);
    SetWriteHold(nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "second");
    EXPECT_EQ(hold.writes.size(), 2u);
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(ReadFileBounded(At("held"), 100));
}

TEST_F(SafeWrite, TheBoundedReaderStopsAtItsBound) {
    Put(folder / "small", "12345");
    Result<std::string> small = ReadFileBounded(At("small"), 5);
    ASSERT_TRUE(small);
    EXPECT_EQ(*small, "12345");
    Result<std::string> large = ReadFileBounded(At("small"), 4);
    ASSERT_FALSE(large);
    EXPECT_EQ(large.failure().reason, kTooLarge);
    // An endless stream ends at the bound too.
    if (kRoot) {
        ASSERT_EQ(::mknod(At("zero").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
        Result<std::string> endless = ReadFileBounded(At("zero"), 1 << 20);
        ASSERT_FALSE(endless);
        EXPECT_EQ(endless.failure().reason, kTooLarge);
    }
    Result<std::string> none = ReadFileBounded(At("none"), 5);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.failure().step, kStepOpen);
    EXPECT_EQ(none.failure().error, ENOENT);
}

// SIGKILL at random moments of saves that alternate between two contents: the file is always
// one of them whole, and nothing is left beside it. POLTRAX_KILLS sets how many kills (CI runs
// the short form).
TEST_F(SafeWrite, KillsDuringSavesLeaveTheOldFileOrTheNewOne) {
    const char* kills_text = std::getenv("POLTRAX_KILLS");
    const int kills = kills_text != nullptr ? std::atoi(kills_text) : 40;
    const std::string a(60000, 'a'), b(90000, 'b');
    const std::string path = At("target.ped");
    Put(path, a);
    std::mt19937 random(12345);
    int strays = 0;
    for (int k = 0; k < kills; ++k) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i)
                if (!WriteFileSafely(path, i % 2 ? a : b)) ::_exit(1);
        }
        ::usleep(200 + random() % 5000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saves failed: " << status;
        const std::string now = Contents(path);
        ASSERT_TRUE(now == a || now == b) << "kill " << k << ": " << now.size() << " bytes";
        std::set<std::string> names = Names();
        if (names.size() != 1) {
            // Only a complete new file, killed between taking its name and its rename.
            ++strays;
            for (const std::string& name : names) {
                if (name == "target.ped") continue;
                EXPECT_EQ(name.rfind(".target.ped.~new-", 0), 0u) << name;
                const std::string stray = Contents(folder / name);
                EXPECT_TRUE(stray == a || stray == b);
            }
            // The next save takes it away.
            ASSERT_TRUE(WriteFileSafely(path, a));
            EXPECT_EQ(Names(), std::set<std::string>{"target.ped"});
        }
    }
    RecordProperty("strays", strays);
    std::printf("%d kills, %d strays\n", kills, strays);
}

}  // namespace
