// The canvas as SVG: rendered at its own size by a renderer of its own (rsvg-convert), the
// picture puts ink where the PNG of the same run has its pixels, in their colours, and nowhere
// else; the figures are kept as shapes, not as pixels.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "command_line.h"
#include "png/png_file.h"
#include "support/file_contents.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

int Channel(COLORREF c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

int Distance(COLORREF a, COLORREF b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(Channel(a, i) - Channel(b, i)));
    return d;
}

// Ink of colour c: at least two thirds of the way from white to c, as a one-pixel stroke
// smoothed at its edges covers the pixels it passes through.
bool InkOf(COLORREF seen, COLORREF c) {
    return Distance(seen, c) * 3 <= std::max(Distance(kWhite, c), 24);
}

struct Charge {
    int x, y;
};

// Charge files: a count, then "x y q" lines.
std::vector<Charge> ChargesOf(const std::string& ped) {
    std::ifstream in(ped);
    int n = 0;
    in >> n;
    std::vector<Charge> charges;
    for (int i = 0, x, y, q; i < n && in >> x >> y >> q; ++i) charges.push_back({x, y});
    return charges;
}

// Discs, signs and digits are outlines of another kind than the rasteriser's.
bool NearCharge(const std::vector<Charge>& charges, int x, int y) {
    for (const Charge& c : charges)
        if (x >= c.x - 9 && x < c.x + 24 && y >= c.y - 11 && y < c.y + 13) return true;
    return false;
}

bool Rasterise(const std::string& svg, const std::string& png) {
    const std::string command = "rsvg-convert -o '" + png + "' '" + svg + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

struct PictureRun {
    std::string name;
    std::vector<std::string> args;  // the actions, without outputs
};

// Every picture of the README's gallery, made by the commands written above it.
std::vector<PictureRun> GalleryRuns() {
    std::ifstream readme(std::string(POLTRAX_SOURCE_DIR) + "/README.md");
    std::string line, command;
    std::vector<PictureRun> runs;
    bool in_command = false;
    while (std::getline(readme, line)) {
        if (!in_command && line.rfind("build/poltrax --render", 0) != 0) continue;
        in_command = !line.empty() && line.back() == '\\';
        command += (in_command ? line.substr(0, line.size() - 1) : line) + ' ';
        if (in_command) continue;
        std::istringstream words(command);
        command.clear();
        PictureRun run;
        std::string word;
        words >> word >> word;  // build/poltrax --render
        while (words >> word) {
            if (word == "-o") {
                words >> word;
                run.name = std::filesystem::path(word).stem();
                continue;
            }
            if (word.rfind("examples/", 0) == 0)
                word = std::string(POLTRAX_SOURCE_DIR) + "/" + word;
            run.args.push_back(word);
        }
        runs.push_back(run);
    }
    return runs;
}

// Scene files: the charges their lines place, and both ends of every drag (a charge moved
// leaves its disc where it lands).
std::vector<Charge> SceneCharges(const std::string& pxs) {
    std::ifstream in(pxs);
    std::vector<Charge> charges;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        int n = 0, x, y, q;
        if (word == "charge" && words >> x >> y >> q) charges.push_back({x, y});
        if (word == "drag" && words >> x >> y) {
            charges.push_back({x, y});
            if (words >> x >> y) charges.push_back({x, y});
        }
        if (word == "load-charges" && words >> n)
            for (int i = 0; i < n && words >> x >> y >> q; ++i) charges.push_back({x, y});
    }
    return charges;
}

std::vector<Charge> ChargesOf(const PictureRun& run) {
    std::vector<Charge> charges;
    for (std::size_t i = 0; i + 1 < run.args.size(); ++i) {
        if (run.args[i] == "--load")
            for (const Charge& c : ChargesOf(run.args[i + 1])) charges.push_back(c);
        int x, y, q, x1, y1;
        if (run.args[i] == "--drag" &&
            std::sscanf(run.args[i + 1].c_str(), "%d,%d,%d,%d", &x, &y, &x1, &y1) == 4) {
            charges.push_back({x, y});
            charges.push_back({x1, y1});
        }
        if (run.args[i] == "--scene")
            for (const Charge& c : SceneCharges(run.args[i + 1])) charges.push_back(c);
        if (run.args[i] == "--charge" &&
            std::sscanf(run.args[i + 1].c_str(), "%d,%d,%d", &x, &y, &q) == 3)
            charges.push_back({x, y});
    }
    return charges;
}

class SvgOfRun : public ::testing::TestWithParam<PictureRun> {};

TEST_P(SvgOfRun, RendersWhereThePngHasItsPixels) {
    const PictureRun& run = GetParam();
    Scratch dir("svg-" + run.name);
    std::vector<std::string> png_args = run.args, svg_args = run.args;
    png_args.insert(png_args.begin(), "--render");
    svg_args.insert(svg_args.begin(), "--render");
    png_args.insert(png_args.end(), {"-o", dir / "canvas.png"});
    svg_args.insert(svg_args.end(), {"-o", dir / "canvas.svg"});
    ASSERT_EQ(Render(png_args).status, 0);
    const Outcome svg_run = Render(svg_args);
    ASSERT_EQ(svg_run.status, 0) << svg_run.err;
    ASSERT_TRUE(Rasterise(dir / "canvas.svg", dir / "rendered.png"));

    poltrax::Result<BitmapObject> wanted = ReadPng(dir / "canvas.png");
    poltrax::Result<BitmapObject> rendered = ReadPng(dir / "rendered.png");
    ASSERT_TRUE(wanted) << wanted.failure().text();
    ASSERT_TRUE(rendered) << rendered.failure().text();
    const BitmapObject& want = *wanted;
    const BitmapObject& seen = *rendered;
    ASSERT_EQ(seen.width, want.width);
    ASSERT_EQ(seen.height, want.height);

    const std::vector<Charge> charges = ChargesOf(run);
    int missing = 0, stray = 0, drawn = 0, in_place = 0;
    std::string first_missing, first_stray;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            if (NearCharge(charges, x, y)) continue;
            const COLORREF w = want.row(y)[x];
            if (w != kWhite) {
                ++drawn;
                if (InkOf(seen.row(y)[x], w)) ++in_place;
            }
            bool inked = false, drawn_near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= want.width || v >= want.height) continue;
                    inked = inked || InkOf(seen.row(v)[u], w);
                    drawn_near = drawn_near || want.row(v)[u] != kWhite;
                }
            if (w != kWhite && !inked && missing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "%d,%d: want %06x, seen %06x", x, y,
                              static_cast<unsigned>(w), static_cast<unsigned>(seen.row(y)[x]));
                first_missing = text;
            }
            if (w == kWhite && !drawn_near && Distance(seen.row(y)[x], kWhite) > 40 && stray++ == 0)
                first_stray = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(missing, 0) << "drawn pixels without ink near them, the first at " << first_missing;
    EXPECT_EQ(stray, 0) << "ink far from any drawn pixel, the first at " << first_stray;
    // Unsmoothed strokes through pixel centres come out nearly pixel for pixel; a stroke put
    // beside its pixels would still be within one of them.
    EXPECT_GE(in_place * 100, drawn * 98) << in_place << " of " << drawn << " in place";

    // Shapes, not pixels: only a shading is an image.
    const std::string svg = Contents(dir / "canvas.svg");
    const bool shaded = std::find(run.args.begin(), run.args.end(), "--map") != run.args.end();
    EXPECT_EQ(svg.find("<image") != std::string::npos, shaded);
}

std::vector<PictureRun> AllRuns() {
    std::vector<PictureRun> runs = GalleryRuns();
    // What the gallery does not show: field lines, a stamped arrow, the map under lines.
    runs.push_back({"lines-and-arrow",
                    {"--charge", "300,400,2", "--charge", "520,380,-3", "--field-line", "350,300",
                     "--field-line", "310,470", "--equipotential", "250,400", "--test-charge",
                     "--move", "420,600", "--stamp", "--move", "700,120", "--stamp"}});
    runs.push_back({"automatic-lines",
                    {"--charge", "250,300,1", "--charge", "550,500,-2", "--auto-field-lines"}});
    runs.push_back({"map-under-lines",
                    {"--charge", "300,400,2", "--charge", "500,400,-1", "--map", "--equipotential",
                     "330,400", "--field-line", "300,350"}});
    // A charge dragged after long steps: the history plays the steps again from a picture of
    // the canvas it kept, which the canvas takes as it is.
    runs.push_back(
        {"dragged-after-long-steps",
         {"--charge", "300,400,2", "--charge", "500,400,-1", "--map", "--auto-field-lines",
          "--equipotential", "330,400", "--drag", "300,400,250,350", "--drag", "500,400,560,450"}});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(GalleryAndMore, SvgOfRun, ::testing::ValuesIn(AllRuns()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SvgOfRun, TheGalleryIsRead) { EXPECT_GE(GalleryRuns().size(), 5u); }

}  // namespace

namespace {

// The window's picture is pixels only; a PDF needs the encoder the desktop build hands in,
// which this test program has not: both are refused before anything runs, making no file.
TEST(VectorOutputs, AreRefusedWhereTheyCannotBeWritten) {
    Scratch dir("vector-refused");
    const Outcome window = Render({"--render", "--charge", "300,300,1", "--window", dir / "w.svg"});
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err, "poltrax: cannot write " + dir / "w.svg" +
                              ": --window writes a PNG picture; give a name ending in .png\n");
    const Outcome pdf = Render({"--render", "--charge", "300,300,1", "-o", dir / "c.PDF"});
    EXPECT_EQ(pdf.status, 2);
    EXPECT_EQ(pdf.err,
              "poltrax: cannot write " + dir / "c.PDF" + ": this build of poltrax writes no PDF\n");
    EXPECT_TRUE(dir.names().empty());
}

}  // namespace
