/*
 * Checks that replacing a file either puts the whole new text in place or leaves the old file as
 * it was. Each test works in a temporary folder of its own and ends by looking at the contents,
 * the permissions or the list of names there, so a forgotten helper file shows up. Cases that need
 * lesser rights or a resource limit run in a child process, because neither could simply be undone
 * in the test program.
 */
#include "files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "../support/file_contents.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the test goes on. Binary mode keeps CR LF as given.
void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so it needs a string it may change, and
        // folder is set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "poltrax-replace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // mkdtemp gives rights to the owner alone; the child running as another user must be able
        // to enter the folder.
        fs::permissions(folder, fs::perms(0755));
    }
    void TearDown() override {
        // A test may have taken away the right to write, without which the entries could not be
        // removed.
        fs::permissions(folder, fs::perms(0755));
        fs::remove_all(folder);
    }
    // Only the given names are in the folder: no new file is left behind.
    void ExpectOnly(std::initializer_list<const char*> names) {
        // Sets, because the folder is listed in no particular order.
        std::set<std::string> have, want(names.begin(), names.end());
        for (const auto& entry : fs::directory_iterator(folder))
            have.insert(entry.path().filename().string());
        EXPECT_EQ(have, want);
    }
    // Runs check in a child process, by default as a user without any rights of the folder's
    // owner, so that permissions hold also when the tests run as root. Returns the child's
    // status: 0 when every check in it held.
    int InChild(const std::function<bool()>& check, bool other_user = true) {
        pid_t child = ::fork();
        if (child == 0) {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group. An exit with 3 tells a failed change of user from a failed check, which
            // gives 1. The check returns a bool because a test failure recorded in the child would
            // not reach the parent.
            if (other_user && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit status; 100 keeps it apart from the child's own 0,
        // 1 and 3.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    fs::path folder;
};

TEST_F(ReplaceFile, MakesANewFileWithTheUsualPermissions) {
    // The mask decides what a new file gets: 0666 without 022 is 0644. It belongs to the whole
    // process, so it is put back before the first check that can leave the test.
    const mode_t mask = ::umask(022);
    auto failure = ReplaceFileContents((folder / "new.ped").string(), "0\r\n");
    ::umask(mask);
    ASSERT_FALSE(failure) << failure->reason;
    EXPECT_EQ(Contents(folder / "new.ped"), "0\r\n");
    EXPECT_EQ(fs::status(folder / "new.ped").permissions(), fs::perms(0644));
    ExpectOnly({"new.ped"});
}

TEST_F(ReplaceFile, ReplacesAnOldFileKeepingItsPermissions) {
    // Much longer than the new text, so an old tail left behind would be seen.
    Put(folder / "old.ped", std::string(5000, 'o'));
    // Differs from the 0644 that a new file gets under a mask of 022, so permissions that were not
    // carried over would show.
    fs::permissions(folder / "old.ped", fs::perms(0640));
    ASSERT_FALSE(ReplaceFileContents((folder / "old.ped").string(), "1\r\n1 2 3\r\n"));
    EXPECT_EQ(Contents(folder / "old.ped"), "1\r\n1 2 3\r\n");
    EXPECT_EQ(fs::status(folder / "old.ped").permissions(), fs::perms(0640));
    ExpectOnly({"old.ped"});
}

TEST_F(ReplaceFile, FollowsALinkToTheFileItNames) {
    Put(folder / "real.ped", "old");
    // The link holds a relative name, which counts from the link's folder and not from the current
    // one.
    fs::create_symlink("real.ped", folder / "link.ped");
    ASSERT_FALSE(ReplaceFileContents((folder / "link.ped").string(), "0\r\n"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.ped"));
    EXPECT_EQ(Contents(folder / "real.ped"), "0\r\n");
}

TEST_F(ReplaceFile, RefusesAFolderAndAFolderThatIsNotThere) {
    fs::create_directory(folder / "dir.ped");
    auto failure = ReplaceFileContents((folder / "dir.ped").string(), "0\r\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "to jest folder, nie zbiór");
    EXPECT_TRUE(fs::is_directory(folder / "dir.ped"));

    failure = ReplaceFileContents((folder / "missing" / "a.ped").string(), "0\r\n");
    ASSERT_TRUE(failure);
    // There was no old file, so none can have been kept.
    EXPECT_FALSE(failure->kept_old);
    EXPECT_NE(failure->reason.find("nie ma takiego zbioru ani folderu"), std::string::npos)
        << failure->reason;
    ExpectOnly({"dir.ped"});
}

TEST_F(ReplaceFile, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    Put(folder / "old.ped", "2\r\n1 1 1\r\n2 2 2\r\n");
    // The file itself may be written by anyone; only the folder refuses. The call must then fail
    // and not overwrite the file in place.
    fs::permissions(folder / "old.ped", fs::perms(0666));
    fs::permissions(folder, fs::perms(0555));
    const std::string path = (folder / "old.ped").string();
    EXPECT_EQ(InChild([&] {
                  auto failure = ReplaceFileContents(path, "0\r\n");
                  return failure && failure->kept_old &&
                         failure->reason.find("brak uprawnień") != std::string::npos;
              }),
              0);
    EXPECT_EQ(Contents(folder / "old.ped"), "2\r\n1 1 1\r\n2 2 2\r\n");
    ExpectOnly({"old.ped"});
}

TEST_F(ReplaceFile, AFileTheUserMayNotWriteIsNotReplacedThroughItsFolder) {
    Put(folder / "theirs.ped", "old");
    fs::permissions(folder / "theirs.ped", fs::perms(0644));
    // Anyone may add and rename entries in this folder, which would be enough to put a new file
    // over one that another user may only read. The file's own permissions must count as well.
    fs::permissions(folder, fs::perms(0777));
    const std::string path = (folder / "theirs.ped").string();
    EXPECT_EQ(InChild([&] {
                  auto failure = ReplaceFileContents(path, "0\r\n");
                  return failure && failure->kept_old;
              }),
              0);
    EXPECT_EQ(Contents(folder / "theirs.ped"), "old");
    ExpectOnly({"theirs.ped"});
}

TEST_F(ReplaceFile, AWriteThatFailsHalfwayKeepsTheOldFile) {
    Put(folder / "old.ped", "0\r\n");
    const std::string path = (folder / "old.ped").string();
    // The file-size limit makes the write stop after 100 bytes of 10000, as a full disk would.
    EXPECT_EQ(InChild([&] {
                  // By default the signal for passing the limit ends the process; ignored, it lets
                  // the write return an error that can be reported. The limit binds root too, so
                  // the child need not change its user, and it goes away with the child.
                  std::signal(SIGXFSZ, SIG_IGN);
                  rlimit limit{100, 100};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
                  auto failure = ReplaceFileContents(path, std::string(10000, '7'));
                  return failure && failure->kept_old &&
                         failure->reason == "błąd zapisu: zbiór byłby za duży";
              }, false),
              0);
    EXPECT_EQ(Contents(folder / "old.ped"), "0\r\n");
    ExpectOnly({"old.ped"});
}

}  // namespace
