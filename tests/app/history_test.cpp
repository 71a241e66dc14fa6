// The picture as a history: steps played live and from the record, undo and redo, the move
// tool, scenes, and the Edycja menu.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/arrow.h"
#include "fixture.h"
#include "history/scene.h"

namespace {

namespace fs = std::filesystem;

// Drives the main window with clicks, drags and menu commands, and checks that its picture can be
// rebuilt from the steps it recorded. The usual pattern is to keep Now() at one point, leave it by
// undo, redo, replay, a scene file or a fresh start, come back, and compare the two states
// exactly. Input given to the host is pumped before its result is checked. The undo counts depend
// on what makes one step: a placed charge, a line, a move or a clear does, while choosing a tool
// or scrolling does not.
class HistoryTest : public MainWindowTest {
protected:
    // Equality covers the canvas pixels and the charge table in its order. The tool, the scroll
    // position and the map's range are left out, so a test that cares about those must check them
    // itself.
    struct State {
        std::vector<COLORREF> canvas;
        std::vector<std::tuple<int, int, int>> table;
        bool operator==(const State&) const = default;
    };
    State Now() const {
        State s{CanvasBits(), {}};
        for (int i = 0; i < w->NQ; ++i) s.table.emplace_back(w->Q[i].x, w->Q[i].y, w->Q[i].q);
        return s;
    }
    // Sets the size and the tool directly, so q need not be one of the sizes the menu offers. Tool
    // 1 stays chosen afterwards, so a test must pick another tool before a click that is meant to
    // draw a line.
    void Charge(int x, int y, int q) {
        w->NewQ = static_cast<std::int16_t>(q);
        w->Tool = 1;
        ClickCanvas(x, y);
    }
    void Tool(int command) { Command(command); }
    // The move tool's press at one canvas point, moves, and the release at another.
    void Drag(int x0, int y0, int x1, int y1) {
        Command(CM_MOVETOOL);
        // The press is pumped on its own, so the window has handled it before the first move is
        // sent. All points go through ClientX and ClientY, which follow the current scroll
        // position, and may lie off the canvas.
        host.mouse(WM_LBUTTONDOWN, ClientX(x0), ClientY(y0));
        host.pump();
        host.mouse(WM_MOUSEMOVE, ClientX((x0 + x1) / 2), ClientY((y0 + y1) / 2));
        host.mouse(WM_MOUSEMOVE, ClientX(x1), ClientY(y1));
        host.pump();
        host.mouse(WM_LBUTTONUP, ClientX(x1), ClientY(y1));
        host.pump();
    }
    std::string UndoText() const { return GetMenuItemText(GetMenu(w->HWindow), CM_UNDO); }
    std::string RedoText() const { return GetMenuItemText(GetMenu(w->HWindow), CM_REDO); }
    bool UndoEnabled() const { return IsMenuItemEnabled(GetMenu(w->HWindow), CM_UNDO); }
    bool RedoEnabled() const { return IsMenuItemEnabled(GetMenu(w->HWindow), CM_REDO); }

    // The process id in the folder's name keeps test programs running at the same time apart.
    // Within one test the same name gives the same path, so a later write replaces the earlier
    // file.
    fs::path Scratch(const std::string& name) {
        const fs::path folder =
            fs::temp_directory_path() / ("poltrax-history-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder / name;
    }
    void TearDown() override {
        // The error_code form reports a failed removal in e instead of throwing, so cleaning up
        // cannot fail a test. It also runs after tests that made no folder.
        std::error_code e;
        fs::remove_all(
            fs::temp_directory_path() / ("poltrax-history-" + std::to_string(::getpid())), e);
    }
};

TEST_F(HistoryTest, RandomHistoriesGiveTheSameCanvasLiveAndPlayedFromTheRecord) {
    // Fixed seeds make a failure repeatable with the same build, and the trace names the seed to
    // run again. The window is not made anew between seeds, so the record grows from one to the
    // next.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        Command(CM_REMOVEALLQ);
        for (int step = 0; step < 40; ++step) {
            const int what = pick(0, 99);
            // Drawn for each step, even when the branch taken does not use them. Adding or
            // removing a pick shifts all later numbers of that seed.
            const int x = pick(150, 600), y = pick(150, 550);
            // The ranges share 0 to 99, so their widths are percentages. A branch whose extra
            // condition fails falls to the next one: with 8 charges placed, a 10 draws an
            // equipotential line instead, and with none placed, a 50 gives the automatic lines
            // rather than a drag.
            if (what < 22 && w->NQ < 8) {
                Charge(x, y, pick(0, 1) ? pick(1, 5) : -pick(1, 5));
            } else if (what < 34) {
                Tool(CM_VLINES);
                ClickCanvas(x, y);
            } else if (what < 46) {
                Tool(CM_ELINES);
                ClickCanvas(x, y);
            } else if (what < 60 && w->NQ > 0) {
                const ladunek c = w->Q[pick(0, w->NQ - 1)];
                const bool off = pick(0, 4) == 0;
                // Takes the charge up to 3 pixels off its centre. One time in five it is let go at
                // x = -30, off the canvas, which removes it instead of moving it.
                Drag(c.x + pick(-3, 3), c.y + pick(-3, 3), off ? -30 : x, off ? y : y);
            } else if (what < 64) {
                Command(CM_AUTOELINES);
            } else if (what < 67) {
                Command(CM_AUTOVLINES);
            } else if (what < 72) {
                Tool(CM_TESTCHARGE);
                host.move_mouse(ClientX(x), ClientY(y));
                host.pump();
                ClickCanvas(x, y);
            } else if (what < 75) {
                Command(CM_CLEAR);
            } else if (what < 78) {
                Command(CM_REMOVELASTQ);
            } else if (what < 86) {
                Command(CM_UNDO);
            } else if (what < 90) {
                Command(CM_REDO);
            } else if (what < 95) {
                host.scroll(pick(0, 1) == 0, pick(0, 1) ? SB_PAGEDOWN : SB_PAGEUP);
                host.pump();
            } else {
                // A charge file in memory: the count, then x, y and size on each line. For x = 200
                // and y = 300 it holds the charges (200, 300, 2) and (300, 200, -3); swapped, both
                // coordinates still lie on the canvas.
                std::istringstream file("2\r\n" + std::to_string(x) + " " + std::to_string(y) +
                                        " 2\r\n" + std::to_string(y) + " " + std::to_string(x) +
                                        " -3\r\n");
                w->DataLoad(file, "random.ped");
            }
        }
        // Kept before the replay because the replay draws over the same canvas. The message puts
        // the live pixels into a copy of the bitmap, so "have" is the replayed picture and "want"
        // the live one; if only the tables differ, it lists no pixels.
        const State live = Now();
        w->ReplayHistory(true);
        EXPECT_TRUE(Now() == live) << Differences(*w->MemBitmap, [&] {
            BitmapObject b = *w->MemBitmap;
            b.bits = live.canvas;
            return b;
        }());
    }
}

TEST_F(HistoryTest, UndoAndRedoGoThroughEveryKindOfStepToTheStartAndBack) {
    // seen[k] is the state after k steps, with the untouched window at 0, so it ends up one longer
    // than steps.
    std::vector<State> seen{Now()};
    const std::vector<std::function<void()>> steps = {
        [&] { Charge(300, 400, 3); },
        [&] { Charge(500, 400, -3); },
        [&] {
            Tool(CM_VLINES);
            ClickCanvas(350, 400);
        },
        [&] {
            Tool(CM_ELINES);
            ClickCanvas(310, 380);
        },
        [&] { Command(CM_AUTOELINES); },
        [&] {
            Tool(CM_TESTCHARGE);
            host.move_mouse(ClientX(420), ClientY(300));
            host.pump();
            ClickCanvas(420, 300);
        },
        [&] { Command(CM_CLEAR); },
        [&] { Command(CM_AUTOVLINES); },
        [&] { Drag(500, 402, 560, 452); },
        [&] { Command(CM_REMOVELASTQ); },
        [&] {
            std::istringstream file("1\r\n400 300 2\r\n");
            w->DataLoad(file, "one.ped");
        },
        [&] { Command(CM_REMOVEALLQ); },
    };
    for (const auto& step : steps) {
        step();
        seen.push_back(Now());
    }
    // Each entry must make exactly one step, however many commands and clicks it takes. Otherwise
    // the single undo or redo per entry below would compare the wrong states.
    ASSERT_EQ(w->Steps().position(), steps.size());
    // The decrement comes before the body, so with 12 steps and 13 states the first undo is
    // compared with seen[11] and the last with seen[0]. The state after the final step is skipped
    // because the window is already there.
    for (std::size_t k = seen.size() - 1; k-- > 0;) {
        Command(CM_UNDO);
        EXPECT_TRUE(Now() == seen[k]) << "after undoing back to " << k;
    }
    EXPECT_FALSE(UndoEnabled());
    Command(CM_UNDO);  // nothing left: nothing changes
    EXPECT_TRUE(Now() == seen[0]);
    for (std::size_t k = 1; k < seen.size(); ++k) {
        Command(CM_REDO);
        EXPECT_TRUE(Now() == seen[k]) << "after redoing to " << k;
    }
    EXPECT_FALSE(RedoEnabled());
}

TEST_F(HistoryTest, UndoAndRedoKeepTheMapsRangeWithTheMap) {
    Charge(300, 400, 2);
    Command(CM_AUTOVLINES);
    ASSERT_TRUE(w->HasMapScale);
    // A copy, since the window's own range may change once the map is cleared. The range is not
    // part of State, so comparing states would miss a picture that came back without it.
    const MapScale scale = w->ShownMapScale;
    Command(CM_CLEAR);
    EXPECT_FALSE(w->HasMapScale);
    Command(CM_UNDO);  // from a kept picture or played again: the map's range comes back
    EXPECT_TRUE(w->HasMapScale);
    EXPECT_EQ(w->ShownMapScale.hi, scale.hi);
    EXPECT_EQ(w->ShownMapScale.lo, scale.lo);
    Command(CM_UNDO);
    EXPECT_FALSE(w->HasMapScale);
}

TEST_F(HistoryTest, TheEditMenuNamesTheStepAndIsGreyedWhenEmpty) {
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    EXPECT_EQ(UndoText(), "&Cofnij");
    Charge(300, 400, 2);
    Tool(CM_VLINES);
    ClickCanvas(350, 400);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_EQ(UndoText(), "&Cofnij: linia ekwipotencjalna");
    Command(CM_UNDO);
    EXPECT_EQ(UndoText(), "&Cofnij: wstawienie ładunku");
    EXPECT_EQ(RedoText(), "&Ponów: linia ekwipotencjalna");
    EXPECT_TRUE(RedoEnabled());
    // A new step after undo drops what could have been redone.
    Tool(CM_ELINES);
    ClickCanvas(350, 420);
    EXPECT_FALSE(RedoEnabled());
    EXPECT_EQ(RedoText(), "&Ponów");
    // Shown things only are no steps: the probe, a moved arrow, a click with no arrow.
    const std::size_t before = w->Steps().position();
    host.right_click(ClientX(320), ClientY(300));
    Tool(CM_TESTCHARGE);
    host.pump();
    EXPECT_EQ(w->Steps().position(), before);
}

TEST_F(HistoryTest, AMoveRedrawsWhatTheHistoryGivesWithTheChargeWhereItWasLetGo) {
    // The same clicks serve both pictures, so the lines start from the same canvas points whether
    // the charge was moved there or placed there.
    const auto lines = [&] {
        Tool(CM_VLINES);
        ClickCanvas(350, 400);
        ClickCanvas(440, 460);
        Tool(CM_ELINES);
        ClickCanvas(320, 380);
        ClickCanvas(480, 420);
    };
    Charge(300, 400, 2);
    Charge(500, 400, -1);
    lines();
    Command(CM_AUTOELINES);
    // Taken 3 pixels off its centre, let go 60 to the right and 40 down: it keeps the offset.
    Drag(503, 398, 563, 438);
    EXPECT_EQ(w->Q[1].x, 560);
    EXPECT_EQ(w->Q[1].y, 440);
    EXPECT_EQ(UndoText(), "&Cofnij: przesunięcie ładunku");
    // Compared below with a picture built with the charge at (560, 440) from the start. The two
    // match only if the move draws the earlier lines anew for the changed field; shifting the
    // charge alone would leave lines of the old one.
    const State moved = Now();

    Command(CM_REMOVEALLQ);
    Charge(300, 400, 2);
    Charge(560, 440, -1);
    lines();
    Command(CM_AUTOELINES);
    EXPECT_TRUE(Now() == moved);
}

TEST_F(HistoryTest, ADragOffTheCanvasRemovesTheChargeAndEscapePutsItBack) {
    // The charge dragged is the middle one of three, so its removal has to close a gap in the
    // table and not just shorten it.
    Charge(300, 400, 2);
    Charge(500, 400, -1);
    Charge(420, 250, 1);
    Tool(CM_VLINES);
    ClickCanvas(350, 400);
    const State three = Now();

    // Escape while the button is held: everything as it was, and no step.
    Command(CM_MOVETOOL);
    host.mouse(WM_LBUTTONDOWN, ClientX(500), ClientY(400));
    host.mouse(WM_MOUSEMOVE, ClientX(520), ClientY(420));
    host.pump();
    // The table already follows the pointer while the button is held, so Escape has a real change
    // to take back.
    EXPECT_EQ(w->Q[1].x, 520);
    PostMessage(w->HWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    host.pump();
    EXPECT_EQ(w->Q[1].x, 500);

    // The button comes up at the dragged place after Escape has ended the move. It must not put
    // the charge at (520, 420) or record a step.
    host.mouse(WM_LBUTTONUP, ClientX(520), ClientY(420));
    host.pump();
    EXPECT_TRUE(Now() == three);
    EXPECT_EQ(UndoText(), "&Cofnij: linia ekwipotencjalna");

    // Off the canvas, beyond the window's left edge: removed, the table's order kept.
    Drag(500, 400, -40, 400);
    ASSERT_EQ(w->NQ, 2);
    EXPECT_EQ(w->Q[0].x, 300);
    EXPECT_EQ(w->Q[1].x, 420);
    EXPECT_EQ(UndoText(), "&Cofnij: usunięcie ładunku");
    const State removed = Now();
    Command(CM_REMOVEALLQ);
    Charge(300, 400, 2);
    Charge(420, 250, 1);
    Tool(CM_VLINES);
    ClickCanvas(350, 400);
    EXPECT_TRUE(Now() == removed);

    // Back over the four steps of the comparison, then the removal.
    for (int k = 0; k < 4; ++k) Command(CM_UNDO);
    EXPECT_TRUE(Now() == removed);
    Command(CM_UNDO);
    EXPECT_TRUE(Now() == three);
}

TEST_F(HistoryTest, AMoveShowsWhereTheChargeIsInThePositionReadouts) {
    Charge(300, 400, 2);
    Command(CM_MOVETOOL);
    host.mouse(WM_LBUTTONDOWN, ClientX(300), ClientY(400));
    host.mouse(WM_MOUSEMOVE, ClientX(450), ClientY(300));
    host.pump();
    // The readouts are in grid units from the axes at 400, 50 pixels to a unit and y upwards: (450
    // - 400) / 50 = 1 and (400 - 300) / 50 = 2. They are read before the release, so they must
    // follow the drag itself.
    EXPECT_TRUE(Shows(w->Disp[0], 1.0f));
    EXPECT_TRUE(Shows(w->Disp[1], 2.0f));
    host.mouse(WM_LBUTTONUP, ClientX(450), ClientY(300));
    host.pump();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HistoryTest, ASceneSavedAndLoadedGivesTheSameCanvasAndUndoesStepByStep) {
    Charge(300, 400, 3);
    Charge(500, 400, -3);
    Tool(CM_VLINES);
    ClickCanvas(350, 400);
    Tool(CM_ELINES);
    ClickCanvas(320, 390);
    Drag(500, 400, 520, 440);
    Tool(CM_TESTCHARGE);
    host.move_mouse(ClientX(420), ClientY(300));
    host.pump();
    ClickCanvas(420, 300);
    host.scroll(true, SB_PAGEDOWN);
    host.pump();
    Command(CM_AUTOELINES);
    const State saved = Now();
    const fs::path file = Scratch("lesson.pxs");
    // The answer is given before the command because the dialog opens while the command is being
    // handled.
    host.answer_file_dialog(file.string());
    Command(CM_SCENESAVE);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(w->LastFileName(), file.string());

    // A different picture in between, so the comparison after loading cannot pass just because
    // nothing changed. It is also what the last undo must bring back: loading a scene adds to the
    // history rather than replacing it.
    Command(CM_REMOVEALLQ);
    Charge(100, 100, 1);
    const State other = Now();
    host.answer_file_dialog(file.string());
    Command(CM_SCENELOAD);
    EXPECT_TRUE(Now() == saved);
    // Back through the scene's steps, then the fresh start before it, to what was there.
    for (int k = 0; k < 7; ++k) Command(CM_UNDO);
    EXPECT_EQ(w->NQ, 0);
    Command(CM_UNDO);
    EXPECT_TRUE(Now() == other);
}

TEST_F(HistoryTest, ASceneLineThatCannotBeReadIsNamedAndChangesNothing) {
    struct Case {
        const char* text;
        const char* said;
    };
    std::string fifty = "poltrax-scene 1\n";
    for (int k = 0; k < 51; ++k) fifty += "charge " + std::to_string(10 + k) + " 300 1\n";
    const Case cases[] = {
        {"poltrax-scene 1\ncharge 300 400 2\nspin 3\n", "Wiersz 3: nieznane słowo „spin”."},
        {"poltrax-scene 1\nequipotential 300\n", "Wiersz 2: po „equipotential” brakuje liczby."},
        {"poltrax-scene 1\n\nfield-line 300 99999\n", "Wiersz 3: liczba 99999 jest poza zakresem."},
        {"poltrax-scene 1\ncharge 3OO 400 2\n", "Wiersz 2: „3OO” nie jest liczbą całkowitą."},
        {"poltrax-scene 1\nmap now\n", "Wiersz 2: nadmiarowy tekst „now”."},
        {"poltrax-scene 2\nmap\n", "pierwszy wiersz"},
        {fifty.c_str(), "Wiersz 52: nie możesz użyć więcej niż 50 ładunków."},
    };
    Charge(300, 400, 2);
    const State before = Now();
    const std::size_t steps = w->Steps().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const fs::path file = Scratch("bad.pxs");
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the command reads it.
        std::ofstream(file, std::ios::binary) << c.text;
        host.answer_message_box(IDOK);
        host.answer_file_dialog(file.string());
        Command(CM_SCENELOAD);
        ASSERT_FALSE(host.message_boxes().empty());
        EXPECT_NE(host.message_boxes().back().text.find(c.said), std::string::npos)
            << host.message_boxes().back().text;
        EXPECT_NE(host.message_boxes().back().text.find(file.string()), std::string::npos);
        // Some cases have good charges before the bad line, so this fails if lines take effect as
        // they are read. The whole scene has to be accepted before the picture or the history
        // changes.
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(w->Steps().position(), steps);
    }
}

TEST_F(HistoryTest, AThousandStepsBack) {
    static_assert(History::kKeptSteps >= 1000);
    // Cheap steps: a charge placed and taken away again, many times over.
    std::vector<State> seen;
    for (int k = 0; k < 1000; ++k) {
        if (k % 2 == 0)
            w->RecordCharge(200 + k % 400, 300, 1);
        else
            Command(CM_REMOVELASTQ);
        // Taken at k = 0, 250, 500 and 750, which is after 1, 251, 501 and 751 steps. Each k is
        // even, so each state has a charge on the canvas.
        if (k % 250 == 0) seen.push_back(Now());
    }
    EXPECT_LE(w->Steps().checkpoints(), History::kMaxCheckpoints);
    const State end = Now();
    // Given faster than the picture follows, as a held key gives them: the picture catches up
    // once with the place they lead to.
    for (int k = 3; k >= 0; --k) {
        // From 1000 steps back to 751 is 249 undos; the later stops, 501, 251 and 1, are 250
        // apart. The single undo after the loop takes back the first step.
        const int back = k == 3 ? 250 - 1 : 250;
        for (int i = 0; i < back; ++i) host.post_command(CM_UNDO);
        host.pump();
        EXPECT_TRUE(Now() == seen[static_cast<std::size_t>(k)]) << k;
    }
    Command(CM_UNDO);
    EXPECT_FALSE(UndoEnabled());
    for (int k = 0; k < 1000; ++k) host.post_command(CM_REDO);
    host.pump();
    EXPECT_TRUE(Now() == end);
}

}  // namespace

namespace {

TEST_F(HistoryTest, EveryExampleSceneOpensFromTheMenuAsALoadedSceneWould) {
    // The build keeps the examples beside the program, as the install does beside its
    // pictures; the folder the program runs in is looked in first.
    const fs::path was = fs::current_path();
    fs::current_path(POLTRAX_BINARY_DIR);
    for (int command = CM_EXAMPLE_FIRST; command < CM_EXAMPLE_FIRST + 3; ++command) {
        SCOPED_TRACE(command);
        // Boxes are counted before each command, so a complaint about any one scene shows as a
        // rise.
        const std::size_t boxes = host.message_boxes().size();
        Command(command);
        EXPECT_EQ(host.message_boxes().size(), boxes);
        EXPECT_GT(w->NQ, 0);
        EXPECT_NE(w->LastFileName().find("examples/"), std::string::npos);
        EXPECT_TRUE(UndoEnabled());
    }
    // The current folder belongs to the whole process, so later tests would inherit it. The loop
    // uses EXPECT and not ASSERT, which would return early and skip this line.
    fs::current_path(was);
}

}  // namespace

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Draws on the canvas context only, in a colour the cleared grid does not use, so a magenta pixel
// proves that the step was played. It reads two numbers, the count given when the kind is
// registered.
void PlayDot(TMainWnd& window, const Action& step) {
    SetPixel(window.MemDC, step.numbers[0], step.numbers[1], kMagenta);
}

TEST_F(HistoryTest, AKindOfStepAddedBesideTheBuiltInOnesIsRecordedUndoneAndSaved) {
    // Registered on the class and not on this window, and not taken back here. "dot" is the word
    // written in scene files, 2 the numbers that follow it, and "kropka" the name in the Edycja
    // menu.
    TMainWnd::RegisterStepKind({"dot", 2, "kropka"}, PlayDot);
    // Other is the kind shared by added steps; the word tells which one this is.
    Action dot = Action::Command(ActionKind::Other);
    dot.word = "dot";
    dot.numbers = {310, 320};
    w->RecordStep(dot);
    EXPECT_EQ(Canvas(310, 320), kMagenta);
    EXPECT_EQ(UndoText(), "&Cofnij: kropka");
    Command(CM_UNDO);
    EXPECT_EQ(Canvas(310, 320), GridPixel(310, 320));
    Command(CM_REDO);
    EXPECT_EQ(Canvas(310, 320), kMagenta);

    const fs::path file = Scratch("dot.pxs");
    host.answer_file_dialog(file.string());
    Command(CM_SCENESAVE);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The file holds the step once, although it was played, undone and redone, and nothing about
    // the undo itself.
    EXPECT_EQ(text.str(), "poltrax-scene 1\ndot 310 320\n");
    Command(CM_REMOVEALLQ);
    EXPECT_EQ(Canvas(310, 320), GridPixel(310, 320));
    host.answer_file_dialog(file.string());
    Command(CM_SCENELOAD);
    EXPECT_EQ(Canvas(310, 320), kMagenta);
}

}  // namespace

namespace {

TEST_F(HistoryTest, AStepTakenWhileAChargeIsHeldLetsGoOfItWhereItWasTaken) {
    Charge(300, 400, 2);
    Charge(500, 400, -1);
    Command(CM_MOVETOOL);
    host.mouse(WM_LBUTTONDOWN, ClientX(300), ClientY(400));
    host.mouse(WM_MOUSEMOVE, ClientX(340), ClientY(430));
    host.pump();
    // The held charge first goes back to (300, 400), then the last one, at (500, 400), is removed.
    // The late release must find nothing held: the undo text still names the removal, and no move
    // to (360, 440) is recorded.
    Command(CM_REMOVELASTQ);  // from the keyboard, the button still held
    host.mouse(WM_LBUTTONUP, ClientX(360), ClientY(440));
    host.pump();
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 300);
    EXPECT_EQ(w->Q[0].y, 400);
    EXPECT_EQ(UndoText(), "&Cofnij: usunięcie ostatniego ładunku");
}

}  // namespace
