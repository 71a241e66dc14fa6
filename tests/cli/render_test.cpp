// The command-line renderer run in this process: its pictures against reference pictures, the
// equalities its actions must keep, the window it stands for, and its refusals.
//
// Re-blessing the reference pictures after a deliberate change of the drawing:
//   POLTRAX_BLESS=1 build/tests/tests_cli --gtest_filter='*Golden*'
// (scripts/bless-goldens.sh does this for build/).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/mainwnd.h"
#include "app/winmain.h"
#include "cli/actions.h"
#include "cli/cli.h"
#include "cli/render_host.h"
#include "command_line.h"
#include "field/potential.h"
#include "field/probe.h"
#include "platform/host/headless/headless_host.h"
#include "png/png_file.h"
#include "resources/resources.h"
#include "support/main_window.h"

namespace fs = std::filesystem;

namespace {

BitmapObject Load(const std::string& path) {
    poltrax::Result<BitmapObject> b = ReadPng(path);
    EXPECT_TRUE(b) << b.failure().text();
    return b ? *b : BitmapObject{};
}

// Where two pictures differ, for a failure message.
std::string Difference(const BitmapObject& have, const BitmapObject& want) {
    if (have.width != want.width || have.height != want.height)
        return "size " + std::to_string(have.width) + " x " + std::to_string(have.height) +
               ", want " + std::to_string(want.width) + " x " + std::to_string(want.height);
    long count = 0;
    std::string first;
    for (int y = 0; y < have.height; ++y)
        for (int x = 0; x < have.width; ++x)
            if (have.row(y)[x] != want.row(y)[x] && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at (%d, %d): have %06X, want %06X", x, y,
                              have.row(y)[x], want.row(y)[x]);
                first = text;
            }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, " + first;
}

// Where a window picture differs from the host's client surface, leaving out the scroll bars'
// strips, which the picture draws and the surface leaves to the bars.
std::string DifferenceBesideBars(const BitmapObject& picture, const HeadlessHost& host) {
    BitmapObject surface = *host.surface();
    if (surface.width != picture.width || surface.height != picture.height)
        return Difference(picture, surface);
    for (bool horizontal : {false, true}) {
        const RECT r = host.scroll_bar(horizontal)->place;
        for (int y = std::max(0, int(r.top)); y < std::min(surface.height, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(surface.width, int(r.right)); ++x)
                surface.row(y)[x] = picture.row(y)[x];
    }
    return Difference(picture, surface);
}

const std::string kGoldenFolder = std::string(POLTRAX_SOURCE_DIR) + "/tests/cli/golden/";
const std::string kPictureFolder = std::string(POLTRAX_SOURCE_DIR) + "/pictures";

// Runs the renderer in the given folder (the panel pictures are read from there).
Outcome RenderIn(const std::string& folder, const std::vector<std::string>& args) {
    fs::path before = fs::current_path();
    fs::current_path(folder);
    Outcome o = Render(args);
    fs::current_path(before);
    return o;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reference pictures

struct GoldenCase {
    const char* name;
    bool window;  // --window with the panel pictures, else the canvas of -o
    std::vector<std::string> actions;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesItsReferencePicture) {
    const GoldenCase& c = GetParam();
    Scratch scratch(c.name);
    std::vector<std::string> args = {"--render"};
    args.insert(args.end(), c.actions.begin(), c.actions.end());
    args.push_back(c.window ? "--window" : "-o");
    args.push_back(scratch / "have.png");
    Outcome o = c.window ? RenderIn(kPictureFolder, args) : Render(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");

    std::string golden = kGoldenFolder + c.name + ".png";
    if (const char* bless = std::getenv("POLTRAX_BLESS"); bless && std::string(bless) == "1") {
        fs::copy_file(scratch / "have.png", golden, fs::copy_options::overwrite_existing);
        std::printf("blessed %s\n", golden.c_str());
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; bless it with POLTRAX_BLESS=1";
    BitmapObject have = Load(scratch / "have.png");
    std::string diff = Difference(have, Load(golden));
    if (!diff.empty()) {
        std::string kept = std::string(POLTRAX_BINARY_DIR) + "/" + c.name + "-have.png";
        fs::copy_file(scratch / "have.png", kept, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << c.name << ": " << diff << "; this run's picture is " << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Golden,
    testing::Values(
        // Both signs with digits, a charge without digit (|q| > 5) and one with q = 0.
        GoldenCase{"charges",
                   false,
                   {"--charge", "400,400,3", "--charge", "300,350,-2", "--charge", "520,460,7",
                    "--charge", "600,250,0", "--charge", "150,650,5"}},
        // A closed equipotential around one charge, and one between two that leaves the canvas.
        GoldenCase{"equipotentials",
                   false,
                   {"--charge", "400,400,1", "--equipotential", "450,400", "--charge", "250,600,-4",
                    "--equipotential", "300,520", "--equipotential", "100,100"}},
        // Charges partly off the canvas and over the panel's place, half discs at the edges.
        GoldenCase{"edges",
                   false,
                   {"--charge", "0,0,1", "--charge", "799,400,-1", "--charge", "60,170,2",
                    "--charge", "400,805,-5", "--charge", "-2000,-2000,1"}},
        // A dipole's automatic field lines, then a clicked line through a +2 charge's field.
        GoldenCase{"field_lines",
                   false,
                   {"--charge", "300,400,1", "--charge", "500,400,-1", "--auto-field-lines",
                    "--charge", "400,650,2", "--field-line", "330,700"}},
        // The whole window: panel, readouts, labels, tool picture (equipotential) and view.
        GoldenCase{
            "window",
            true,
            {"--charge", "400,300,-3", "--charge", "300,300,2", "--equipotential", "350,250"}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Equal pictures from different actions

TEST(Actions, KeepTheirMeaningAgainstSimplerLayouts) {
    struct Case {
        const char* what;
        std::vector<std::string> actions;
        std::vector<std::string> same_as;
    };
    const std::vector<std::string> a = {"--charge", "300,400,2"};
    const std::vector<std::string> b = {"--charge", "500,420,-1"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<std::string> line = {"--equipotential", "340,400"};
    const Case cases[] = {
        {"clear-lines keeps the charges, drops the line", join({a, b, line, {"--clear-lines"}}),
         join({a, b})},
        {"remove-last drops the last charge and every line", join({a, b, line, {"--remove-last"}}),
         join({a})},
        {"remove-all leaves the next charge alone", join({a, b, line, {"--remove-all"}, b}),
         join({b})},
        {"remove-last on no charges is a fresh canvas", {"--remove-last"}, {}},
        {"a charge off the menu's list is drawn as its sign",
         {"--charge", "300,400,9"},
         {"--charge", "300,400,1000"}},
        {"a line after removing a charge sees only the rest",
         join({a, b, {"--remove-last", "--equipotential", "340,400"}}),
         join({a, {"--equipotential", "340,400"}})},
    };
    Scratch scratch("same");
    for (const Case& c : cases) {
        std::vector<std::string> first = {"--render"}, second = {"--render"};
        first.insert(first.end(), c.actions.begin(), c.actions.end());
        second.insert(second.end(), c.same_as.begin(), c.same_as.end());
        first.insert(first.end(), {"-o", scratch / "first.png"});
        second.insert(second.end(), {"-o", scratch / "second.png"});
        ASSERT_EQ(Render(first).status, 0) << c.what;
        ASSERT_EQ(Render(second).status, 0) << c.what;
        EXPECT_EQ(Difference(Load(scratch / "first.png"), Load(scratch / "second.png")), "")
            << c.what;
    }
    // ...and the line really was drawn before it was cleared.
    ASSERT_EQ(Render(join({{"--render"}, a, b, line, {"-o", scratch / "line.png"}})).status, 0);
    EXPECT_NE(Difference(Load(scratch / "line.png"), Load(scratch / "second.png")), "");
}

// ---------------------------------------------------------------------------------------------
// The renderer shows what the window shows

// The same clicks and commands, given by hand to a main window on the headless host.
TEST(Window, CanvasAndClientAreaAreTheWindowsAfterTheSameClicks) {
    // Run where there are no pictures, as the window below reads none.
    Scratch scratch("window");
    Outcome o =
        RenderIn(scratch.path(),
                 {"--render", "--charge", "400,400,-3", "--charge", "60,170,7", "--charge",
                  "420,300,4", "--equipotential", "450,400", "--remove-last", "--equipotential",
                  "380,380", "-o", scratch / "canvas.png", "--window", scratch / "window.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The window picture shows the panel, so the missing pictures are named (a canvas alone,
    // as in the reference pictures above, says nothing).
    EXPECT_EQ(o.err.rfind("poltrax: cannot read the panel pictures g001.gif to g014.gif", 0), 0u)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;

    MainWindowOn<HeadlessHost> program;
    ASSERT_NE(program.w, nullptr);
    HeadlessHost& host = program.host;
    TMainWnd* w = program.w;
    auto click = [&](int x, int y) {
        host.click(x + PANEL_WIDTH - w->ScrollX, y - w->ScrollY);
        host.pump();
    };
    auto command = [&](int number) {
        host.post_command(number);
        host.pump();
    };
    command(107);  // -3
    click(400, 400);
    command(104);
    w->NewQ = 7;
    click(60, 170);
    command(101);  // +4
    click(420, 300);
    command(200);
    click(450, 400);
    command(111);
    click(380, 380);

    BitmapObject canvas = Load(scratch / "canvas.png");
    EXPECT_EQ(Difference(canvas, *w->MemBitmap), "");
    // The window picture is the client area as a user sees it: the surface, and over the
    // strips it leaves to the scroll bars, the bars themselves.
    BitmapObject window = Load(scratch / "window.png");
    ASSERT_NE(host.surface(), nullptr);
    ASSERT_EQ(window.width, 632);
    ASSERT_EQ(window.height, 434);
    EXPECT_EQ(DifferenceBesideBars(window, host), "");
    const RECT h = host.scroll_bar(true)->place, v = host.scroll_bar(false)->place;
    long bar_pixels = 0, bar_white = 0;
    for (const RECT& r : {h, v})
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ++bar_pixels;
                bar_white += window.row(y)[x] == RGB(255, 255, 255);
            }
    EXPECT_EQ(bar_pixels, 16L * (434 - 16) + 16L * (632 - 100));
    EXPECT_EQ(bar_white, 0) << "the bars are drawn, not left as the surface's strips";
    // Each thumb where position 150 puts it. Horizontal: a track of 532 - 2 * 16 = 500 for the
    // range 0..284, a thumb of 500 * 50 / (284 + 50) = 74 from 16 + 426 * 150 / 284 = 241.
    // Vertical: a track of 386 for 0..382, a thumb of 44 from 16 + 342 * 150 / 382 = 150.
    auto along = [&](const RECT& r, int at) {
        return r.bottom - r.top == 16 ? window.row(r.top + 8)[r.left + at]
                                      : window.row(r.top + at)[r.left + 8];
    };
    const COLORREF thumb = RGB(248, 248, 248), trough = RGB(230, 230, 230);
    for (auto [bar, first, last] : {std::tuple{h, 241, 314}, std::tuple{v, 150, 193}}) {
        EXPECT_EQ(along(bar, first - 1), trough);
        EXPECT_EQ(along(bar, first + 1), thumb);
        EXPECT_EQ(along(bar, last - 1), thumb);
        EXPECT_EQ(along(bar, last + 1), trough);
    }
    EXPECT_EQ(w->NQ, 2);

    host.answer_message_box(IDYES);  // for the question as the window goes
}

// ---------------------------------------------------------------------------------------------
// Refusals: status 2, one line on standard error, no file

TEST(Refusals, StopWithStatusTwoAOneLineMessageAndNoFile) {
    Scratch scratch("refuse");
    const std::string out = scratch / "out.png";
    std::vector<std::string> fifty_one = {"--render"};
    for (int k = 0; k < 51; ++k) {
        fifty_one.push_back("--charge");
        fifty_one.push_back(std::to_string(10 + 15 * k) + ",400,1");
    }
    fifty_one.insert(fifty_one.end(), {"-o", out, "--window", scratch / "w.png"});

    struct Case {
        std::vector<std::string> args;
        std::string message;  // the whole line after "poltrax: ", or its start when it ends in ...
    };
    const Case cases[] = {
        {fifty_one, "Nie możesz użyć więcej niż 50 ładunków"},
        {{"--render", "--charge", "1,2", "-o", out}, "--charge expects X,Y,Q..."},
        {{"--render", "--charge", "1,2,40000", "-o", out}, "--charge expects X,Y,Q..."},
        {{"--render", "--charge", "1,2,3,4", "-o", out}, "--charge expects X,Y,Q..."},
        {{"--render", "--equipotential", "1,x", "-o", out}, "--equipotential expects X,Y..."},
        {{"--render", "-o", out, "--charge"}, "--charge needs X,Y,Q"},
        {{"--render", "--remove-all", "-o"}, "-o needs a file name"},
        {{"--render", "-o", ""}, "-o needs a file name"},
        {{"--render", "--fly", "1,2", "-o", out}, "unknown action '--fly' (see --help)"},
        {{"--render", "--charge", "1,2,3"},
         "nothing to write: give -o CANVAS.png or --window WINDOW.png"},
        {{"--paint", "-o", out}, "unknown option '--paint' (see --help)"},
        {{"--render", "-o", out, "-o", scratch / "other.png"}, "-o given twice"},
        {{"--render", "--render", "-o", out}, "--render given twice"},
        {{"--render", "-o", out, "--window", out}, "-o and --window name the same file..."},
        {{"--render", "-o", scratch / "missing/out.png"}, "cannot write ..."},
        {{"--render", "--charge", "1,1,1", "--window", scratch / ""}, "cannot write ..."},
        {{"--render", "--charge", "0,-32768,1", "-o", out},
         "canvas point (0, -32768) lies too far from the view for a click to reach it"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        if (shown.size() > 120) shown = shown.substr(0, 120) + "...";
        // Where the panel pictures are, so that only the refusal is said.
        Outcome o = RenderIn(kPictureFolder, c.args);
        EXPECT_EQ(o.status, 2) << shown;
        std::string want = "poltrax: " + c.message;
        bool prefix = want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0;
        if (prefix) {
            want.resize(want.size() - 3);
            EXPECT_EQ(o.err.substr(0, want.size()), want) << shown;
        } else {
            EXPECT_EQ(o.err, want + "\n") << shown;
        }
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << shown << "\n" << o.err;
        EXPECT_EQ(scratch.names(), std::vector<std::string>{}) << shown;
    }
}

TEST(Refusals, LeaveAnEarlierPictureAsItWas) {
    Scratch scratch("earlier");
    std::ofstream(scratch / "out.png") << "earlier";
    std::vector<std::string> args = {"--render"};
    for (int k = 0; k < 51; ++k) args.insert(args.end(), {"--charge", "100,100,-1"});
    args.insert(args.end(), {"-o", scratch / "out.png"});
    EXPECT_EQ(Render(args).status, 2);
    std::ifstream in(scratch / "out.png");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"out.png"});

    // Fifty are allowed: the same layout one charge short is written.
    args.erase(args.end() - 4, args.end() - 2);
    Outcome o = Render(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Load(scratch / "out.png").width, 800);
}

TEST(Help, ListsEveryActionAndBothOutputs) {
    Outcome o = Render({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_NE(o.out.find("Usage: poltrax --render"), std::string::npos);
    for (const ActionEntry& entry : Actions())
        EXPECT_NE(o.out.find(std::string("  ") + entry.option), std::string::npos) << entry.option;
    EXPECT_NE(o.out.find("-o FILE.png"), std::string::npos);
    EXPECT_NE(o.out.find("--window FILE.png      the 632 x 434 client area"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The pointer: moves, stamps and the probe

TEST(Pointer, MovesStampsAndProbesAsTheWindowDoesAndPrintsTheProbe) {
    Scratch scratch("pointer");
    Outcome o = RenderIn(scratch.path(), {"--render",   "--charge",
                                          "300,400,2",  "--charge",
                                          "520,330,-3", "--test-charge",
                                          "--move",     "340,410",
                                          "--stamp",    "--move",
                                          "300,350",    "--stamp",
                                          "--move",     "450,300",
                                          "--probe",    "250,350",
                                          "-o",         scratch / "canvas.png",
                                          "--window",   scratch / "window.png"});
    ASSERT_EQ(o.status, 0) << o.err;

    MainWindowOn<HeadlessHost> program;
    ASSERT_NE(program.w, nullptr);
    HeadlessHost& host = program.host;
    TMainWnd* w = program.w;
    auto at = [&](int x, int y) { return std::pair{x + PANEL_WIDTH - w->ScrollX, y - w->ScrollY}; };
    auto play = [&](UINT message, int x, int y) {
        const auto [cx, cy] = at(x, y);
        host.mouse(message, cx, cy);
        host.pump();
    };
    auto command = [&](int number) {
        host.post_command(number);
        host.pump();
    };
    command(103);  // +2
    play(WM_LBUTTONDOWN, 300, 400);
    command(107);  // -3
    play(WM_LBUTTONDOWN, 520, 330);
    command(CM_TESTCHARGE);
    play(WM_MOUSEMOVE, 340, 410);
    play(WM_LBUTTONDOWN, 340, 410);
    play(WM_MOUSEMOVE, 300, 350);
    play(WM_LBUTTONDOWN, 300, 350);
    play(WM_MOUSEMOVE, 450, 300);
    play(WM_RBUTTONDOWN, 250, 350);

    EXPECT_EQ(Difference(Load(scratch / "canvas.png"), *w->MemBitmap), "");
    ASSERT_NE(host.surface(), nullptr);
    EXPECT_EQ(DifferenceBesideBars(Load(scratch / "window.png"), host), "");
    // Both arrows were stamped in red, pointing away from the positive charge: right of the
    // first pointer and above the second.
    auto red = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += w->MemBitmap->row(y)[x] == RGB(255, 0, 0);
        return n;
    };
    EXPECT_GT(red(345, 395, 500, 470), 20);
    EXPECT_GT(red(285, 200, 315, 345), 20);
    EXPECT_EQ(red(200, 345, 290, 385), 0);  // nothing toward the charge

    const ProbeReading r =
        ProbeField([&](int x, int y) { return GlobalPotential(w->Q, w->NQ, x, y); }, 250, 350);
    char line[160];
    std::snprintf(line, sizeof line, "V=%.9g E=%.9g Ex=%.9g Ey=%.9g\n", r.V, r.E, r.Ex, r.Ey);
    EXPECT_EQ(o.out, line);

    host.answer_message_box(IDYES);  // for the question as the window goes
}

TEST(Pointer, StampRefusesWithoutAPointerPosition) {
    Scratch scratch("stamp");
    Outcome o = Render({"--render", "--test-charge", "--stamp", "-o", scratch / "out.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "poltrax: --stamp clicks where the pointer is, but no action has put it anywhere "
              "yet\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{});
}

// The command line chooses its menu commands as the desktop's menu does: posted, and dispatched
// by the program's own loop among the clicks, so a step that must follow a command (a charge the
// menu does not offer) comes after the command's handling and before the click queued behind it.
TEST(Dispatch, MenuCommandsReachTheWindowThroughTheLoop) {
    struct Seen {
        WPARAM command;
        std::int16_t tool, new_q, charges, first_q;
    };
    class Watching : public RenderHost {
    public:
        using RenderHost::RenderHost;
        std::vector<Seen> seen;
        void dispatched(const MSG& msg) override {
            RenderHost::dispatched(msg);
            if (msg.message != WM_COMMAND || !main_window_exists()) return;
            const TMainWnd& w = *static_cast<TMainWnd*>(GetApplicationObject()->MainWindow);
            seen.push_back(
                {msg.wParam, w.Tool, w.NewQ, w.NQ, w.NQ > 0 ? w.Q[0].q : std::int16_t{0}});
        }
    };
    std::vector<PlannedAction> plan;
    for (auto [option, argument] :
         {std::pair("--charge", "300,400,7"), std::pair("--charge", "500,400,-2"),
          std::pair("--test-charge", "")}) {
        const ActionEntry* action = FindAction(option);
        ASSERT_NE(action, nullptr) << option;
        ActionArguments arguments;
        if (action->parse != nullptr) {
            const poltrax::Result<> parsed = action->parse(argument, arguments);
            ASSERT_TRUE(parsed) << parsed.failure().reason;
        }
        plan.push_back({action, arguments});
    }
    Watching host(std::move(plan));
    WarnAboutPictures(false);
    SetHost(&host);
    WinMain(ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
    SetHost(nullptr);
    WarnAboutPictures(true);
    ASSERT_TRUE(host.failure().empty()) << host.failure();
    ASSERT_TRUE(host.finished());
    // +1, with 7 given to NewQ as its dispatch ends, -2, the test charge: each handled by the
    // loop before the click queued after it, so the first charge is the 7.
    ASSERT_EQ(host.seen.size(), 3u);
    const Seen want[] = {{CM_CHARGE_FIRST + 4, TOOL_CHARGES, 7, 0, 0},
                         {CM_CHARGE_FIRST + 6, TOOL_CHARGES, -2, 1, 7},
                         {CM_TESTCHARGE, TOOL_TEST_CHARGE, -2, 2, 7}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.seen[i].command, want[i].command) << i;
        EXPECT_EQ(host.seen[i].tool, want[i].tool) << i;
        EXPECT_EQ(host.seen[i].new_q, want[i].new_q) << i;
        EXPECT_EQ(host.seen[i].charges, want[i].charges) << i;
        EXPECT_EQ(host.seen[i].first_q, want[i].first_q) << i;
    }
}
