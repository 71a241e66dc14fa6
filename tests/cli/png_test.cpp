// The PNG writer: what it writes reads back to the same pixels, and a write that cannot be made
// leaves nothing behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png/png_file.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test runs going on at the same time apart, and clearing the
// folder first means a leftover from a stopped run can't affect the checks. Each test removes its
// folder at its end.
fs::path FreshFolder(const std::string& name) {
    fs::path folder =
        fs::temp_directory_path() / ("poltrax-png-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Directory iteration has no set order, so the names are sorted before they are compared with a
// literal list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bits must be sized before row() is written through. At the 7 x 5 used below no channel
// passes 255: the last pixel (6, 4) gets red 6 * 37 + 4 = 226, green 4 * 11 + 3 = 47 and blue (6 ^
// 4) * 5 = 10.
BitmapObject Pattern(int width, int height) {
    BitmapObject b;
    b.width = width;
    b.height = height;
    b.bits.resize(static_cast<std::size_t>(width) * height);
    // Every channel takes distinct values, so a swapped channel or a row off by one shows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.row(y)[x] = RGB(x * 37 + y, y * 11 + 3, (x ^ y) * 5);
    return b;
}

}  // namespace

TEST(Png, WrittenPixelsReadBackAsEightBitRgb) {
    fs::path folder = FreshFolder("roundtrip");
    BitmapObject picture = Pattern(7, 5);
    poltrax::Result<> written = WritePng(picture, (folder / "p.png").string());
    ASSERT_TRUE(written) << written.failure().text();

    // The header says 8-bit RGB: bit depth at byte 24, colour type 2 at byte 25.
    std::ifstream in(folder / "p.png", std::ios::binary);
    // The 8-byte signature, the chunk's length and type (4 + 4) and the width and height (4 + 4)
    // come to 24 bytes, hence the offsets. A file cut short leaves zeros here and fails the
    // checks.
    std::string head(26, '\0');
    in.read(head.data(), 26);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    EXPECT_EQ(head[24], 8);
    EXPECT_EQ(head[25], 2);

    poltrax::Result<BitmapObject> back = ReadPng((folder / "p.png").string());
    ASSERT_TRUE(back) << back.failure().text();
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->bits, picture.bits);
    // The picture must be alone in its folder, so a working file left beside it would fail here.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"p.png"});
    fs::remove_all(folder);
}

TEST(Png, ReplacesAnEarlierFileWhole) {
    fs::path folder = FreshFolder("replace");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the writer runs.
    std::ofstream(folder / "p.png") << "an older, longer file that is not a picture at all";
    ASSERT_TRUE(WritePng(Pattern(3, 2), (folder / "p.png").string()));
    poltrax::Result<BitmapObject> back = ReadPng((folder / "p.png").string());
    ASSERT_TRUE(back) << back.failure().text();
    EXPECT_EQ(back->bits, Pattern(3, 2).bits);
    fs::remove_all(folder);
}

TEST(Png, FailedWritesLeaveNothingBehind) {
    fs::path folder = FreshFolder("fail");
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "keep.png") << "keep";
    fs::create_directory(folder / "locked");
    // Without the write right the folder can still be listed, but no file can be made in it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    bool root = ::geteuid() == 0;  // root writes into a read-only folder anyway

    struct Case {
        std::string path;
        bool applies;
    };
    // The targets are a file in a folder that doesn't exist, an existing folder named with and
    // without a trailing slash, and a file in the read-only folder.
    for (const Case& c :
         {Case{(folder / "missing" / "p.png").string(), true},
          Case{(folder / "taken").string(), true}, Case{(folder / "taken/").string(), true},
          Case{(folder / "locked" / "p.png").string(), !root}}) {
        if (!c.applies) continue;
        poltrax::Result<> written = WritePng(Pattern(2, 2), c.path);
        ASSERT_FALSE(written) << c.path;
        const std::string error = written.failure().text();
        // The message must hold the path just as it was given and stay on one line.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Full rights come back first, so that remove_all can clear the folder even if a write did
    // leave something in it.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"keep.png", "locked", "taken"}));
    EXPECT_TRUE(fs::is_empty(folder / "taken"));
    EXPECT_TRUE(fs::is_empty(folder / "locked"));

    // A picture given neither size nor pixels must be refused, with no file made under its name.
    BitmapObject empty;
    EXPECT_FALSE(WritePng(empty, (folder / "e.png").string()));
    EXPECT_FALSE(fs::exists(folder / "e.png"));
    fs::remove_all(folder);
}

// A file that is no PNG and a file that doesn't exist must both come back as a failed result.
TEST(Png, ReadingSomethingElseFails) {
    fs::path folder = FreshFolder("read");
    std::ofstream(folder / "text.png") << "not a picture";
    EXPECT_FALSE(ReadPng((folder / "text.png").string()));
    EXPECT_FALSE(ReadPng((folder / "none.png").string()));
    fs::remove_all(folder);
}
