// Scenes on the command line: --save-scene writes the steps of the actions before it, --scene
// plays a scene as if its actions stood there, --drag moves a charge with the move tool.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "command_line.h"

namespace {

// Binary mode keeps the bytes as they are on disk, so pictures can be compared as well as text. A
// file that cannot be opened gives an empty string, which is why the tests assert the run's status
// before they compare two reads.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Scenes, ASavedSceneAndItsActionsGiveTheSameCanvas) {
    Scratch scratch("scenes");
    const std::vector<std::string> actions = {
        "--charge",      "300,400,2",    "--charge", "500,400,-1", "--equipotential",
        "350,400",       "--field-line", "320,380",  "--drag",     "500,400,540,450",
        "--test-charge", "--move",       "420,300",  "--stamp",    "--auto-field-lines"};
    std::vector<std::string> first = {"--render"};
    first.insert(first.end(), actions.begin(), actions.end());
    // The scene is saved after the last action, so it has to hold all nine steps.
    first.insert(first.end(), {"--save-scene", scratch / "lesson.pxs", "-o", scratch / "a.png"});
    Outcome o = Render(first);
    ASSERT_EQ(o.status, 0) << o.err;
    // The whole text is compared: the header line, then one step per line in command order, with
    // commas turned into spaces. "--drag 500,400,540,450" becomes "drag 500 400 540 450", and an
    // option without a value, such as --stamp, stands alone.
    EXPECT_EQ(Read(scratch / "lesson.pxs"), "poltrax-scene 1\n"
                                            "charge 300 400 2\n"
                                            "charge 500 400 -1\n"
                                            "equipotential 350 400\n"
                                            "field-line 320 380\n"
                                            "drag 500 400 540 450\n"
                                            "test-charge\n"
                                            "move 420 300\n"
                                            "stamp\n"
                                            "auto-field-lines\n");
    // The second run gets nothing but the scene, so the canvas can only come from the steps read
    // back.
    o = Render({"--render", "--scene", scratch / "lesson.pxs", "-o", scratch / "b.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Read(scratch / "a.png"), Read(scratch / "b.png"));
}

TEST(Scenes, ALineThatCannotBeReadStopsTheRunWithItsNumber) {
    Scratch scratch("bad-scene");
    std::ofstream(scratch / "bad.pxs") << "poltrax-scene 1\ncharge 300 400 2\nswirl\n";
    Outcome o = Render({"--render", "--scene", scratch / "bad.pxs", "-o", scratch / "x.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("Wiersz 3"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("swirl"), std::string::npos) << o.err;
    // The scene is still the only file there: the failed run left no x.png.
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"bad.pxs"});
}

TEST(Scenes, ADragOffTheCanvasRemovesTheChargeAsIfNeverPlaced) {
    Scratch scratch("drag-off");
    Outcome o =
        Render({"--render", "--charge", "300,400,2", "--charge", "500,400,-1", "--equipotential",
                "350,400", "--drag", "500,400,900,400", "-o", scratch / "a.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    // In the first run the equipotential was asked for while both charges stood. The pictures
    // match only if that line is worked out again from the first charge alone.
    o = Render({"--render", "--charge", "300,400,2", "--equipotential", "350,400", "-o",
                scratch / "b.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Read(scratch / "a.png"), Read(scratch / "b.png"));
}

}  // namespace
