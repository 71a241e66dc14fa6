// Run makes, shows and serves the main window; every way of closing asks the window, and only
// Yes ends the program.

#include "test_window.h"

namespace {

// Runs a TApplication on the scripted headless host and checks its life from making the window to
// the status it leaves. Steps queued with host.later play the user while Run serves the loop, and
// each closing question takes an answer queued beforehand. The window writes into the fixture's
// log and destroyed flag, so the checks after Run still work once the window object has gone.
ModuleResources g_resources;

class TestApp : public TApplication {
public:
    // Log and flag belong to the fixture and are only referred to here, so they have to outlive
    // the application and its window.
    TestApp(std::vector<std::string>& log, bool* destroyed)
        : TApplication("TestApp", &g_resources, nullptr, "", SW_SHOWNORMAL), log_(log),
          destroyed_(destroyed) {}
    void InitMainWindow() override {
        auto* w = new TestWnd(log_, destroyed_);
        w->Attr.X = 0;
        w->Attr.Y = 0;
        w->Attr.W = 640;
        w->Attr.H = 480;
        MainWindow = w;
    }
    BOOL IdleAction() override {
        ++idles;
        return FALSE;
    }
    int idles = 0;

private:
    std::vector<std::string>& log_;
    bool* destroyed_;
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { SetHost(&host); }
    // The body runs before the members go, so the pump still has its host, and the test's local
    // application has already been destroyed.
    ~ApplicationTest() override { host.pump(); }
    HeadlessHost host;
    std::vector<std::string> log;
    bool destroyed = false;
};

}  // namespace

TEST_F(ApplicationTest, RunMakesTheWindowWithItsOuterSizeAndServesIt) {
    TestApp app(log, &destroyed);
    EXPECT_EQ(GetApplicationObject(), &app);
    host.later([&] { host.mouse(WM_LBUTTONDOWN, 4, 5); });
    app.Run();  // returns when the script has run out, the window still there
    EXPECT_EQ(app.Status, 0);
    ASSERT_NE(app.MainWindow, nullptr);
    EXPECT_EQ(host.caption(), "Test window");
    EXPECT_EQ(host.outer_rect().right, 640);
    EXPECT_EQ(host.outer_rect().bottom, 480);
    EXPECT_EQ(host.surface()->width, 640 - 2 * HeadlessHost::kFrameSide);
    EXPECT_EQ(host.surface()->height, 480 - HeadlessHost::kFrameTop - HeadlessHost::kFrameSide);
    EXPECT_EQ(host.show_state(), SW_SHOWNORMAL);
    // The client size is the outer size less the frame: 640 - 2 * 4 = 632 and 480 - 42 - 4 = 434.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "size 632x434", "paint", "down 4,5"}));
    EXPECT_GE(app.idles, 2);
}

TEST_F(ApplicationTest, NoKeepsEverythingYesEndsRunWithStatusZero) {
    TestApp app(log, &destroyed);
    // Answers are used up in the order the questions come, so they must match the order of the
    // closing steps below.
    host.answer_message_box(IDNO);   // close box
    host.answer_message_box(IDNO);   // session end
    host.answer_message_box(IDYES);  // the program's quit command
    host.later([&] { host.close(); });
    host.later([&] { EXPECT_FALSE(host.end_session()); });
    host.later([&] {
        EXPECT_FALSE(destroyed);
        EXPECT_TRUE(host.main_window_exists());
        host.mouse(WM_LBUTTONDOWN, 1, 1);  // still served
        // Command 300 reaches CMQuit through WMCommand, and its CloseWindow asks the third
        // question.
        host.post_command(300);
    });
    host.later([&] { ADD_FAILURE() << "the loop went on after Yes"; });
    app.Run();
    EXPECT_EQ(app.Status, 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_TRUE(host.destroyed());
    ASSERT_EQ(host.message_boxes().size(), 3u);
    EXPECT_EQ(host.message_boxes()[0].caption, "Test");
    EXPECT_EQ(host.message_boxes()[0].style, MB_YESNO | MB_ICONQUESTION);
    // The handler that closed the window ran to its end before the object went.
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"quit handler end", "after command 300", "destroyed"}));
    // One question for each way of closing: close box, session end and quit command.
    EXPECT_EQ(std::count(log.begin(), log.end(), "can-close?"), 3);
    EXPECT_NE(std::find(log.begin(), log.end(), "down 1,1"), log.end());
}

TEST_F(ApplicationTest, SessionEndThatIsAgreedToEndsTheProgram) {
    TestApp app(log, &destroyed);
    host.answer_message_box(IDYES);
    host.later([&] { EXPECT_TRUE(host.end_session()); });
    app.Run();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.Status, 0);
}

namespace {
class NoWindowApp : public TApplication {
public:
    NoWindowApp() : TApplication("NoWindow", nullptr, nullptr, "", SW_SHOWNORMAL) {}
    void InitMainWindow() override { MainWindow = nullptr; }
};
}  // namespace

TEST_F(ApplicationTest, WithoutAMainWindowRunReportsAnErrorAndRunsNoLoop) {
    NoWindowApp app;
    // This step would fail the test if a loop ever served it.
    host.later([] { ADD_FAILURE() << "the loop ran"; });
    app.Run();
    EXPECT_EQ(app.Status, EM_INVALIDMAINWINDOW);
}
