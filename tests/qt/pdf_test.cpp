// The canvas as a PDF from the command line, which has no display: one page of the canvas's
// size that a PDF reader (pdftoppm) renders as the PNG of the same run shows it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "png/png_file.h"

namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

TEST(PdfFromTheCommandLine, IsOnePageThatRendersAsThePng) {
    const fs::path dir = fs::temp_directory_path() / ("poltrax-pdf-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string program = std::string(POLTRAX_BINARY_DIR) + "/poltrax";
    const std::string actions =
        " --render --charge 300,400,2 --charge 500,400,-1 --map --equipotential 330,400"
        " --field-line 300,350 --test-charge --move 420,600 --stamp";
    // No display at all, as on a server or over ssh.
    const std::string quiet = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    ASSERT_EQ(Shell(quiet + program + actions + " -o '" + (dir / "canvas.png").string() + "'"), 0);
    const std::string err = (dir / "err.txt").string();
    ASSERT_EQ(Shell(quiet + program + actions + " -o '" + (dir / "canvas.pdf").string() + "' 2>'" +
                    err + "'"),
              0);
    EXPECT_EQ(fs::file_size(err), 0u) << "the run said something on standard error";

    const std::string info = Output("pdfinfo '" + (dir / "canvas.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       600 x 600 pts"), std::string::npos) << info;
    ASSERT_EQ(Shell("pdftoppm -r 96 -singlefile -png '" + (dir / "canvas.pdf").string() + "' '" +
                    (dir / "page").string() + "'"),
              0);

    poltrax::Result<BitmapObject> wanted = ReadPng((dir / "canvas.png").string());
    poltrax::Result<BitmapObject> rendered = ReadPng((dir / "page.png").string());
    ASSERT_TRUE(wanted) << wanted.failure().text();
    ASSERT_TRUE(rendered) << rendered.failure().text();
    const BitmapObject& want = *wanted;
    const BitmapObject& seen = *rendered;
    ASSERT_EQ(seen.width, 800);
    ASSERT_EQ(seen.height, 800);
    // The shading is an image pixel for pixel; the lines are smoothed by the reader, so only
    // most pixels are close, but a picture moved or scaled by a pixel would not be.
    int close = 0;
    for (std::size_t i = 0; i < want.bits.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(static_cast<int>((want.bits[i] >> (8 * c)) & 0xFF) -
                                     static_cast<int>((seen.bits[i] >> (8 * c)) & 0xFF)));
        if (d <= 24) ++close;
    }
    EXPECT_GE(close * 100.0 / want.bits.size(), 99.0);
    fs::remove_all(dir);
}

}  // namespace
