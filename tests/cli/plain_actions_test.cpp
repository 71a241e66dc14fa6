// The command line's field-line, automatic field-line and map actions against plain forms
// written out from their rules (tests/support/plain_field.h): the canvas they write is the one
// a user's clicks and menu choices leave, on a window scrolled as it starts, at (150, 150).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/largefont.h"
#include "cli/cli.h"
#include "png/png_file.h"
#include "support/plain_field.h"

namespace fs = std::filesystem;

namespace {

using plain::Charge;

constexpr int kStartScroll = 150;

// One step of a run and what it does to the plain canvas.
struct Step {
    enum Kind { kCharge, kFieldLine, kAutoFieldLines, kMap } kind;
    int x = 0, y = 0, q = 0;
};

std::vector<std::string> Arguments(const std::vector<Step>& steps) {
    std::vector<std::string> args = {"poltrax", "--render"};
    for (const Step& s : steps) switch (s.kind) {
            case Step::kCharge:
                args.insert(args.end(),
                            {"--charge", std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                                             std::to_string(s.q)});
                break;
            case Step::kFieldLine:
                args.insert(args.end(),
                            {"--field-line", std::to_string(s.x) + "," + std::to_string(s.y)});
                break;
            case Step::kAutoFieldLines: args.push_back("--auto-field-lines"); break;
            case Step::kMap: args.push_back("--map"); break;
        }
    return args;
}

// The canvas a user leaves by placing the charges with clicks, clicking with the field-line
// tool and choosing the two long commands from the menu, in the same order.
void DrawPlain(HDC dc, const std::vector<Step>& steps) {
    plain::ClearedCanvas(dc);
    std::vector<Charge> charges;
    for (const Step& s : steps) switch (s.kind) {
            case Step::kCharge:
                charges.push_back({s.x, s.y, s.q});
                plain::DrawCharges(dc, {charges.back()});
                break;
            case Step::kFieldLine:
                // A click's client point, whole pixels, becomes the line's float start.
                plain::FieldLine(dc, charges, kStartScroll, kStartScroll,
                                 static_cast<float>(s.x + 100 - kStartScroll),
                                 static_cast<float>(s.y - kStartScroll));
                break;
            case Step::kAutoFieldLines:
                plain::AutoFieldLines(dc, charges, kStartScroll, kStartScroll, nullptr);
                break;
            case Step::kMap: plain::Map(dc, charges, nullptr); break;
        }
}

struct RunCase {
    const char* what;
    std::vector<Step> steps;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

class PlainActions : public testing::TestWithParam<RunCase> {};

TEST_P(PlainActions, WriteThePlainCanvas) {
    const RunCase& c = GetParam();
    const fs::path folder =
        fs::temp_directory_path() / ("poltrax-plain-actions-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string out = (folder / "canvas.png").string();

    std::vector<std::string> args = Arguments(c.steps);
    args.insert(args.end(), {"-o", out});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    const int status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << err;

    poltrax::Result<BitmapObject> read = ReadPng(out);
    ASSERT_TRUE(read) << read.failure().text();
    const BitmapObject& have = *read;
    fs::remove_all(folder);

    // The charge digits need the program's font, as in the run.
    CreateFont();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP want = CreateCompatibleBitmap(dc, 800, 800);
    HBITMAP old = SelectObject(dc, want);
    DrawPlain(dc, c.steps);
    ASSERT_EQ(have.width, 800);
    ASSERT_EQ(have.height, 800);
    int differ = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            if (have.row(y)[x] != want->row(y)[x] && differ++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") have " << std::hex << have.row(y)[x]
                              << " want " << want->row(y)[x];
    EXPECT_EQ(differ, 0);
    SelectObject(dc, old);
    DeleteObject(want);
    DeleteDC(dc);
    DeleteFonts();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlainActions,
    testing::Values(RunCase{"lines through clicked points, then the automatic picture over them",
                            {{Step::kCharge, 300, 400, 2},
                             {Step::kCharge, 521, 333, -3},
                             {Step::kCharge, 451, 611, 1},
                             {Step::kFieldLine, 410, 380},
                             {Step::kFieldLine, 120, 90},
                             {Step::kAutoFieldLines}}},
                    RunCase{"a line, the map over it, a line over the map",
                            {{Step::kCharge, 250, 250, -1},
                             {Step::kCharge, 560, 470, 4},
                             {Step::kFieldLine, 400, 300},
                             {Step::kMap},
                             {Step::kFieldLine, 600, 200}}},
                    RunCase{"a charge placed left of the view, lines and map around it",
                            {{Step::kCharge, 60, 170, 5},
                             {Step::kCharge, 700, 700, -5},
                             {Step::kMap},
                             {Step::kAutoFieldLines}}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::to_string(info.index); });

}  // namespace
