// The command line's charge files: --load and --save play the file commands with their dialogs
// answered by the file given.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "png/png_file.h"
#include "support/file_contents.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Puts the program's name first, as argv[0], and ends argv with a null pointer that the count
// leaves out. Only standard error is captured.
Outcome Render(std::vector<std::string> args) {
    args.insert(args.begin(), "poltrax");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    Outcome o;
    o.status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    o.err = testing::internal::GetCapturedStderr();
    return o;
}

BitmapObject Picture(const fs::path& file) {
    // A file that cannot be read fails the test through EXPECT, since ASSERT cannot be used in a
    // function that returns a value; the caller then goes on with an empty picture.
    poltrax::Result<BitmapObject> b = ReadPng(file.string());
    EXPECT_TRUE(b) << b.failure().text();
    return b ? *b : BitmapObject{};
}

class CliFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique ending over the six X's in this same string, so pattern holds
        // the folder's real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "poltrax-cli-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        home = fs::current_path();
        // Relative names are the caller's: the runs start in the scratch folder.
        fs::current_path(folder);
    }
    void TearDown() override {
        // Leaves the folder before deleting it: otherwise the process would stay in a directory
        // that no longer exists, and relative names in later tests would fail.
        fs::current_path(home);
        fs::remove_all(folder);
    }
    fs::path folder, home;
};

TEST_F(CliFiles, SaveWritesTheTableAndLoadDrawsItAsPlacedCharges) {
    Outcome o = Render({"--render", "--charge", "300,400,2", "--charge", "500,400,-1",
                        "--equipotential", "250,400", "--save", "dipol.ped", "-o", "placed.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The first line is the number of charges, then comes one line of X, Y and Q for each, with
    // CRLF line ends. The equipotential of the run is not in the file.
    EXPECT_EQ(Contents(folder / "dipol.ped"), "2\r\n300 400 2\r\n500 400 -1\r\n");

    // The +5 charge is placed before the load, so it would show in the picture if loading added to
    // the table instead of replacing it.
    o = Render({"--render", "--charge", "100,100,5", "--load", "dipol.ped", "-o", "loaded.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    o = Render({"--render", "--charge", "300,400,2", "--charge", "500,400,-1", "-o", "plain.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Picture(folder / "loaded.png").bits, Picture(folder / "plain.png").bits)
        << "the loaded charges replace the +5, with no line drawn";
    // placed.png has the same two charges plus an equipotential line, so this difference shows
    // that such a line does change the pixels compared above.
    EXPECT_NE(Picture(folder / "loaded.png").bits, Picture(folder / "placed.png").bits);
}

TEST_F(CliFiles, WhatTheLoadTellsEndsTheRunWithStatusTwoAndNoPicture) {
    // Promises three charges and holds one. Unlike the other files it is partly read, and the
    // message reports 1 of 3, yet the run must still end with status 2 and no picture.
    std::ofstream(folder / "short.ped", std::ios::binary) << "3\r\n1 2 3\r\n";
    std::ofstream(folder / "empty.ped", std::ios::binary);
    // 40000 is far above the table's limit of 50, so the one charge that follows must not be
    // loaded either.
    std::ofstream(folder / "count.ped", std::ios::binary) << "40000\r\n1 2 3\r\n";
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        // There is no screen: the charges placed so far are what stays.
        {"missing.ped", "Nie można otworzyć zbioru " + (folder / "missing.ped").string() +
                            ": nie ma takiego zbioru ani folderu. Ładunki umieszczone dotąd "
                            "pozostały bez zmian."},
        {"empty.ped", "Zbiór " + (folder / "empty.ped").string() +
                          " jest pusty: nie podaje liczby ładunków. Ładunki umieszczone dotąd "
                          "pozostały bez zmian."},
        {"count.ped", "Liczba ładunków w zbiorze " + (folder / "count.ped").string() +
                          " wynosi 40000, a tablica ładunków mieści najwyżej 50 ładunków: nie "
                          "wczytano żadnego ładunku. Ładunki umieszczone dotąd pozostały bez "
                          "zmian."},
        {"short.ped", "Wczytano 1 z 3 ładunków ze zbioru " + (folder / "short.ped").string() +
                          ": zbiór kończy się wcześniej, niż zapowiada jego pierwszy wiersz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is given by its relative name, while the expected messages hold the full path,
        // made from the scratch folder that is now the current one.
        Outcome o = Render({"--render", "--load", c.file, "-o", "out.png"});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "poltrax: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(folder / "out.png"));
    }
}

TEST_F(CliFiles, ASaveThatFailsEndsTheRunWithStatusTwo) {
    // The folder nie-ma does not exist in the scratch folder, so no file can be made there.
    Outcome o =
        Render({"--render", "--charge", "1,2,3", "--save", "nie-ma/uklad.ped", "-o", "out.png"});
    EXPECT_EQ(o.status, 2);
    // Checked before any action runs, as the pictures' names are.
    EXPECT_EQ(o.err, "poltrax: cannot write " + (folder / "nie-ma" / "uklad.ped").string() +
                         ": No such file or directory\n");
    // The picture's own name could be written, but one output that cannot be is enough to leave it
    // unmade.
    EXPECT_FALSE(fs::exists(folder / "out.png"));
    o = Render({"--render", "--save", "", "-o", "out.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "poltrax: --save expects a file name, not ''\n");
}

}  // namespace
