// The desktop host on Qt's offscreen platform: desktop input becomes the program's messages,
// and what the program draws reaches the widget.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/qt/cursor_picture.h"
#include "platform/host/qt/qt_host.h"
#include "platform/owl/owl.h"
#include "platform/user/beside_client.h"
#include "platform/user/host.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Cursor planes, drawn as maps: B black, W white, . transparent

std::vector<std::string> PlaneMap(const MonoCursorPlanes& planes, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the top bit of the row's word: x 0 gives 0x80000000 and x 31
            // gives 1. The width must not exceed 32, as a shift by 32 or more is undefined.
            const std::uint32_t bit = 0x80000000u >> x;
            const bool image = planes.image[y] & bit;
            const bool mask = planes.mask[y] & bit;
            // A set mask bit makes the pixel opaque and the image bit then chooses black over
            // white. An image bit without its mask bit has no portable meaning for a two-plane
            // cursor; it is shown as '?', which no wanted map contains.
            row += mask ? (image ? 'B' : 'W') : (image ? '?' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

// Puts one row on each line, so that a failed comparison prints the two pictures in a form that
// can be compared by eye.
std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const auto& row : rows) all += row + "\n";
    return all;
}

// Builds a cursor with number 100 and its hot spot at (0, 0). Rows that are not given stay as the
// empty braces leave them. The number of rows is not checked against the size of the resource's
// row array, so a caller must not pass more than it holds; the tests go up to 32.
CursorResource CursorOf(std::vector<const char*> rows) {
    CursorResource cursor{100, 0, 0, {}};
    for (std::size_t i = 0; i < rows.size(); ++i) cursor.rows[i] = rows[i];
    return cursor;
}

// '^' marks an inverting pixel, '#' black and 'o' white. The edge covers all eight neighbours: the
// lone '^' at (1, 1) gives a 3 x 3 block with a black centre. The '#' at (3, 3) touches the '^' at
// (4, 4) diagonally and still stays black, so the edge may fill transparent pixels but not replace
// drawn ones.
TEST(CursorPlanes, InvertingPartsAreBlackWithAWhiteEdgeOthersKeepTheirColour) {
    const CursorResource cursor = CursorOf({
        "......",
        ".^....",
        "......",
        "...#o.",
        "....^^",
        "......",
    });
    const std::vector<std::string> want = {
        "WWW...", "WBW...", "WWW...",
        "...BWW",  // black and white stay; no edge is drawn over them
        "...WBB", "...WWW",
    };
    const auto have = PlaneMap(MakeMonoCursorPlanes(cursor), 6, 6);
    EXPECT_EQ(have, want) << "have\n" << Joined(have) << "want\n" << Joined(want);
}

// An edge has to be cut at the border and must not wrap into the next row or the far side of the
// word. On row 0 the two '^' set bits 31 and 0 of the image, 0x80000001, and each adds one inner
// neighbour to the mask, 0xC0000003. Row 31 has a '^' at the right only, so rows 30 and 31 have
// the mask 0x00000003.
TEST(CursorPlanes, InvertingPixelsAtTheCornersStayInsideTheCursor) {
    std::vector<const char*> rows(32, "................................");
    rows[0] = "^..............................^";
    rows[31] = "...............................^";
    const MonoCursorPlanes planes = MakeMonoCursorPlanes(CursorOf(rows));
    EXPECT_EQ(planes.image[0], 0x80000001u);
    EXPECT_EQ(planes.mask[0], 0xC0000003u);
    EXPECT_EQ(planes.mask[1], 0xC0000003u);
    EXPECT_EQ(planes.mask[30], 0x00000003u);
    EXPECT_EQ(planes.image[31], 0x00000001u);
    EXPECT_EQ(planes.mask[31], 0x00000003u);
}

// ---------------------------------------------------------------------------------------------
// A window of the program on the offscreen desktop

const MenuResource kMenu{
    "TestMenu",
    {{"&Plik",
      {{"&Wczytaj", 302, "Ctrl+O"}, {"", 0}, {"&Koniec pracy", 300, "Ctrl+Q; Ctrl+Shift+Q"}}},
     {"P&ole", {{"Linie &ekwipotencjalne", 200}}}}};
// The hot spot is x 10, y 9, outside the few drawn pixels; the two values differ so that a swap
// shows in the cursor test.
const CursorResource kCursor{100, 10, 9, {"^^^", "^#o"}};
// What the fixture's application finds by number or name: cursor 100 for LoadCursor and "TestMenu"
// for the recorder's AssignMenu.
const ModuleResources kResources{{&kCursor}, {}, {&kMenu}};

// The one Qt application of the test program. It must go before the program's exit, while Qt's
// own globals still exist.
class QtHostEnvironment : public ::testing::Environment {
public:
    // The global host pointer is cleared before the host is destroyed, so that nothing can reach a
    // dead host through it.
    void TearDown() override {
        SetHost(nullptr);
        host.reset();
    }
    // Empty until TheQtHost is first called, so a run that uses no window test never starts Qt.
    static inline std::unique_ptr<Host> host;
};
// A constant at namespace scope is initialised before main, which registers the environment before
// the tests are run. The value itself has no use. GoogleTest takes ownership of the environment
// object, so it is not deleted here.
const bool kEnvironmentAdded = [] {
    ::testing::AddGlobalTestEnvironment(new QtHostEnvironment);
    return true;
}();

// Makes the host at the first call and returns the same one afterwards, since a process can have
// one QApplication at a time. argc and argv are static because Qt keeps referring to them for as
// long as the application lives. The environment variables have to be set before MakeQtHost: the
// platform is chosen while the application is constructed.
Host& TheQtHost() {
    static int argc = 1;
    static char name[] = "tests_qt";
    static char* argv[] = {name, nullptr};
    if (!QtHostEnvironment::host) {
        // A screen as large as a projector's desktop, so that every zoom fits; a settings
        // folder of the tests' own, never the user's.
        static QTemporaryDir config;
        // The recorder's window of 640 x 480 needs about 1920 x 1440 at 3x, the largest zoom the
        // tests set, and this screen has 2560 x 1600. The file must be closed, and so written out,
        // before Qt reads it at start.
        const QString screen = config.filePath(QStringLiteral("screen.json"));
        QFile file(screen);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 2560,)"
                       R"( "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        // QtHostZoom::SettingsFile builds its path from this same variable, so the tests there
        // read and write the file that the host uses.
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        const std::string platform = "offscreen:configfile=" + screen.toStdString();
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        QtHostEnvironment::host = MakeQtHost(argc, argv);
        SetHost(QtHostEnvironment::host.get());
    }
    return *QtHostEnvironment::host;
}

// One response as the window got it. The two parameters are copied, since the message itself
// belongs to the dispatch that is under way.
struct Seen {
    ResponseKey key;
    WPARAM wparam;
    LPARAM lparam;
};

// A window that notes each response before passing it on to TWindow, so that tests can check what
// arrived, in which order and with which parameters. Its title is also how QtHostWindow::SetUp
// finds the matching Qt window; the two strings must agree.
class Recorder : public TWindow {
public:
    Recorder() : TWindow(nullptr, "Poltrax ver.1.0") {
        AssignMenu("TestMenu");
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 640;
        Attr.H = 480;
    }
    bool DispatchResponse(ResponseKey key, RTMessage msg) override {
        seen.push_back({key, msg.WParam, msg.LParam});
        // The close request is only recorded: the window stays for the next check.
        if (key == ResponseKey::Message(WM_CLOSE)) return true;
        return TWindow::DispatchResponse(key, msg);
    }
    // Returns pointers into seen, in order of arrival. They become invalid as soon as seen grows
    // or is cleared, so call this after Pump and finish with the result before pumping again.
    std::vector<const Seen*> All(ResponseKey key) const {
        std::vector<const Seen*> found;
        for (const Seen& s : seen)
            if (s.key == key) found.push_back(&s);
        return found;
    }
    std::vector<Seen> seen;
};

// Gives each test a fresh application and a shown recorder window, with the Qt frame and client
// widget behind it. A test typically sends Qt events to the widgets, calls Pump so that they
// travel through the program's message queue, and then looks at what the recorder has seen.
class QtHostWindow : public ::testing::Test {
protected:
    // The order matters: the host must be set before the application and window are made on it,
    // and the window must be created before its Qt frame can be found. The record is cleared last,
    // after a Pump, so that the messages of creating and showing do not count in the test.
    void SetUp() override {
        TheQtHost();
        app = std::make_unique<TApplication>("QtTest", &kResources, nullptr, "", SW_SHOW);
        window = new Recorder;
        ASSERT_TRUE(window->Create());
        window->Show(SW_SHOW);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(top);
                main != nullptr && main->windowTitle() == QStringLiteral("Poltrax ver.1.0"))
                frame = main;
        ASSERT_NE(frame, nullptr);
        client = frame->centralWidget();
        ASSERT_NE(client, nullptr);
        Pump();
        window->seen.clear();
    }
    // The window goes before the application under which it was created.
    void TearDown() override {
        delete window;
        app.reset();
    }

    // Lets Qt deliver what is pending, then handles every message the program has, paints
    // included.
    void Pump() {
        // Qt events can post program messages, and handling those can cause new Qt events. Each
        // round delivers the first and then empties the message queue. Three rounds cover such
        // short chains while keeping the helper bounded; WM_QUIT ends it at once.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            MSG msg;
            while (PeekMessage(&msg)) {
                if (msg.message == WM_QUIT) return;
                DispatchMessage(&msg);
            }
        }
    }

    // Sends one event straight to the widget, without waiting for the Qt loop; the message it
    // causes is still to be pumped. The position is in the target's own pixels, the client's by
    // default. A release reports no button as held, any other type reports the given one, so a
    // move with Qt::NoButton is a plain hover and one with Qt::LeftButton a drag.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, QWidget* target = nullptr) {
        target = target ? target : client;
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    // Both texts must match exactly, with the '&' of the access letter. Returns null when there is
    // no such item, so a caller that does not check first relies on the template above.
    QAction* MenuItem(const QString& title, const QString& text) {
        for (QAction* popup : frame->menuBar()->actions()) {
            if (popup->text() != title || popup->menu() == nullptr) continue;
            for (QAction* item : popup->menu()->actions())
                if (item->text() == text) return item;
        }
        return nullptr;
    }

    std::unique_ptr<TApplication> app;
    Recorder* window = nullptr;
    QMainWindow* frame = nullptr;
    QWidget* client = nullptr;
};

// The entry with an empty text becomes a separator, which is why the first popup has three actions
// but two commands. "Ctrl+Q; Ctrl+Shift+Q" is split into two shortcuts in the order given, and an
// item without a shortcut text gets none.
TEST_F(QtHostWindow, MenuBarFollowsTheTemplateAndItsItemsSendTheirCommands) {
    QStringList titles;
    for (QAction* popup : frame->menuBar()->actions()) titles << popup->text();
    EXPECT_EQ(titles, (QStringList{"&Plik", "P&ole"}));
    QMenu* file = frame->menuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_TRUE(file->actions().at(1)->isSeparator());

    // Shortcuts are bound to the items, their texts as given.
    ASSERT_NE(MenuItem("&Plik", "&Wczytaj"), nullptr);
    EXPECT_EQ(MenuItem("&Plik", "&Wczytaj")->shortcuts(),
              QList<QKeySequence>{QKeySequence("Ctrl+O")});
    EXPECT_EQ(MenuItem("&Plik", "&Koniec pracy")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Q"), QKeySequence("Ctrl+Shift+Q")}));

    QAction* item = MenuItem("P&ole", "Linie &ekwipotencjalne");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->shortcuts().isEmpty());
    // The two triggers are made without a Pump between them, so the test also shows that the
    // commands keep their order: 200 first, then 300, the numbers in the template.
    item->trigger();
    MenuItem("&Plik", "&Koniec pracy")->trigger();
    Pump();
    const auto commands = window->All(ResponseKey::Message(WM_COMMAND));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->wparam, 200);
    EXPECT_EQ(commands[1]->wparam, 300);
}

TEST_F(QtHostWindow, MouseOverTheClientAreaArrivesInClientCoordinates) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {250, 130});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {251, 131});
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {7, 9});
    Mouse(QEvent::MouseMove, Qt::NoButton, {300, 40});
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {301, 41});
    Pump();
    struct Want {
        UINT message;
        int x, y;
    };
    const std::vector<Want> wants = {{WM_LBUTTONDOWN, 250, 130},
                                     {WM_LBUTTONUP, 251, 131},
                                     {WM_RBUTTONDOWN, 7, 9},
                                     {WM_MOUSEMOVE, 300, 40},
                                     {WM_RBUTTONUP, 301, 41}};
    std::vector<const Seen*> mouse;
    // The range from WM_MOUSEMOVE to WM_RBUTTONUP takes in moves and the presses, releases and
    // left double clicks. An additional message of one of these kinds therefore breaks the count
    // below, even if the five wanted ones are there.
    for (const Seen& s : window->seen)
        if (s.key.kind == ResponseKey::Kind::Message && s.key.value >= WM_MOUSEMOVE &&
            s.key.value <= WM_RBUTTONUP)
            mouse.push_back(&s);
    ASSERT_EQ(mouse.size(), wants.size());
    for (std::size_t i = 0; i < wants.size(); ++i) {
        EXPECT_EQ(mouse[i]->key.value, wants[i].message) << i;
        // A mouse message carries both coordinates in lparam, x in the low word and y in the high
        // word.
        EXPECT_EQ(LOWORD(mouse[i]->lparam), wants[i].x) << i;
        EXPECT_EQ(HIWORD(mouse[i]->lparam), wants[i].y) << i;
    }
}

// The menu bar keeps its height, so the client area loses exactly what the frame loses, 40 x 30.
// Three things must then agree with the widget: the size in the last WM_SIZE, the client rectangle
// and the surface the program draws on. The last message is taken because a resize may be reported
// in more than one step.
TEST_F(QtHostWindow, ResizeGivesTheNewClientSizeAndSurface) {
    const QSize before = client->size();
    frame->resize(frame->width() - 40, frame->height() - 30);
    Pump();
    const QSize after = client->size();
    ASSERT_EQ(after, before - QSize(40, 30));
    const auto sizes = window->All(ResponseKey::Message(WM_SIZE));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back()->lparam), after.width());
    EXPECT_EQ(HIWORD(sizes.back()->lparam), after.height());
    RECT rect{};
    GetClientRect(window->HWindow, &rect);
    EXPECT_EQ(rect.right, after.width());
    EXPECT_EQ(rect.bottom, after.height());
    const BitmapObject* surface = HostSurface(window->HWindow);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, after.width());
    EXPECT_EQ(surface->height, after.height());
}

// Closing the frame must end as a WM_CLOSE to the program, not as a closed widget. The recorder
// answers it without passing it on, so the window has to be still visible afterwards.
TEST_F(QtHostWindow, CloseBoxAsksTheProgramAndLeavesTheWindowOpen) {
    frame->close();
    Pump();
    EXPECT_EQ(window->All(ResponseKey::Message(WM_CLOSE)).size(), 1u);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(QtHostWindow, AReleaseOutsideTheClientAreaDoesNotReachTheProgram) {
    // The pointer is not captured: Qt hands this widget the release of its press wherever the
    // pointer is, but the program hears only releases over its client area.
    const QPoint outside[] = {
        {-3, 40}, {40, -3}, {client->width() + 5, 40}, {40, client->height()}};
    // Each of the four points is outside on another side. The last has y equal to the height,
    // which is the first row below the client area, as the rows run from 0 to height - 1.
    for (const QPoint at : outside) {
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, {60, 40});
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {60, 40});
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    // Pressed again and released inside, the release arrives.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {60, 40});
    // The last column and first row are still inside, the counterpart of the points above. With
    // four presses in the loop and one here, the program has to hear five right presses but a
    // single right release.
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {client->width() - 1, 0});
    Pump();
    EXPECT_EQ(window->All(ResponseKey::Message(WM_RBUTTONDOWN)).size(), 5u);
    EXPECT_EQ(window->All(ResponseKey::Message(WM_LBUTTONDOWN)).size(), 4u);
    EXPECT_EQ(window->All(ResponseKey::Message(WM_LBUTTONUP)).size(), 0u);
    const auto ups = window->All(ResponseKey::Message(WM_RBUTTONUP));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(LOWORD(ups[0]->lparam), client->width() - 1);
}

TEST_F(QtHostWindow, DrawingThroughGetDCReachesTheWidgetAtRelease) {
    HDC dc = GetDC(window->HWindow);
    ASSERT_NE(dc, nullptr);
    // Pen and brush have the same colour, so the border of the rectangle cannot be told from its
    // filling and the map shows one red block.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN no_edge = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH old_brush = SelectObject(dc, red);
    HPEN old_pen = SelectObject(dc, no_edge);
    Rectangle(dc, 12, 21, 15, 23);  // columns 12..14, rows 21..22
    SetPixel(dc, 16, 20, RGB(0, 0, 255));
    // The old objects are selected again first, because a pen or brush may not be deleted while a
    // context holds it.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(red);
    DeleteObject(no_edge);
    ReleaseDC(window->HWindow, dc);  // no return to the loop: the widget must show it now

    // There is no Pump between the release and this picture. The map covers x 11..16 and y 19..23:
    // the blue pixel at (16, 20) is the last character of the second row, and the red block starts
    // one column in, on the third row.
    const QImage shown = client->grab().toImage();
    std::vector<std::string> have;
    for (int y = 19; y < 24; ++y) {
        std::string row;
        for (int x = 11; x < 17; ++x) {
            const QRgb c = shown.pixel(x, y);
            row += c == qRgb(255, 0, 0) ? 'R' : c == qRgb(0, 0, 255) ? 'B' : '.';
        }
        have.push_back(row);
    }
    const std::vector<std::string> want = {
        "......", ".....B", ".RRR..", ".RRR..", "......",
    };
    EXPECT_EQ(have, want) << "have\n" << Joined(have) << "want\n" << Joined(want);
}

// The cursor of the program is set on the client widget. The hourglass in addition becomes Qt's
// application-wide override cursor, and the next ordinary cursor must take that override away
// again, or the hourglass would stay over everything.
TEST_F(QtHostWindow, CursorsShowOverTheClientAndTheHourglassAlsoAtOnce) {
    SetCursor(LoadCursor(&kResources, 100));
    EXPECT_EQ(client->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(client->cursor().hotSpot(), QPoint(10, 9));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A long command shows the hourglass without returning to the loop.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(client->cursor().shape(), Qt::ArrowCursor);
}

// A vertical scroll bar of the program's kind, child 101 of the recorder.
class QtHostScrollBar : public QtHostWindow {
protected:
    // Adds the bar to the window of the base fixture, so the base SetUp has to run first. The bar
    // is created 1 x 1 and then moved to its place at x 300..313, y 0..199. With the range 0..300
    // and the position 150 there is room for three steps of 50 in both directions. The record is
    // cleared again, to leave out the messages of this setup.
    void SetUp() override {
        QtHostWindow::SetUp();
        bar = new TScrollBar(window, 101, 0, 0, 1, 1, FALSE);
        bar->LineMagnitude = 50;
        bar->PageMagnitude = 50;
        ASSERT_TRUE(bar->Create());
        MoveWindow(bar->HWindow, 300, 0, 14, 200, TRUE);
        bar->SetRange(0, 300);
        bar->SetPosition(150);
        widget = client->findChild<QScrollBar*>();
        ASSERT_NE(widget, nullptr);
        Pump();
        window->seen.clear();
    }
    // Counts the notifications that the bar, child 101, has sent to its parent since the record
    // was last cleared.
    std::size_t Notifications() const { return window->All(ResponseKey::Child(101)).size(); }
    // Ends a mouse action on the bar. A release is what marks an arrow, page or thumb action as
    // finished; the wheel does without it.
    void Release() { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5}, widget); }

    TScrollBar* bar = nullptr;
    QScrollBar* widget = nullptr;
};

// The Qt bar must mirror what was set through TScrollBar: place, range, position, and
// LineMagnitude as its single step. The width the program learns through GetSystemMetrics has to
// be the host's own scroll bar thickness.
TEST_F(QtHostScrollBar, FollowsTheProgramsPlaceRangeAndPosition) {
    EXPECT_EQ(widget->geometry(), QRect(300, 0, 14, 200));
    EXPECT_EQ(widget->minimum(), 0);
    EXPECT_EQ(widget->maximum(), 300);
    EXPECT_EQ(widget->value(), 150);
    EXPECT_EQ(widget->singleStep(), 50);
    EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), CurrentHost().scroll_bar_thickness());
    EXPECT_GT(CurrentHost().scroll_bar_thickness(), 0);
}

TEST_F(QtHostScrollBar, MouseOverTheBarIsTheBarsNotTheWindows) {
    // Qt passes what the bar does not take (a move it does not track, any press while its
    // range is empty and it is disabled) on to the client widget; the program must not hear
    // of it, as the bar covers that part of the client area.
    Mouse(QEvent::MouseMove, Qt::NoButton, {5, 50}, widget);
    // An empty range disables the Qt bar. A disabled widget does not take mouse events, so Qt
    // offers them to the client widget below, and the host has to drop them there.
    bar->SetRange(0, 0);
    ASSERT_FALSE(widget->isEnabled());
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 50}, widget);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {5, 50}, widget);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {5, 50}, widget);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {5, 50}, widget);
    // The column 299 is the last one before the bar at x 300, so this move belongs to the window
    // and has to arrive.
    Mouse(QEvent::MouseMove, Qt::NoButton, {299, 50});
    // A press the program heard, released over the bar: the release is the bar's too.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {299, 60});
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {305, 60});
    Pump();
    std::vector<UINT> heard;
    for (const Seen& s : window->seen)
        if (s.key.kind == ResponseKey::Kind::Message && s.key.value >= WM_MOUSEMOVE &&
            s.key.value <= WM_RBUTTONUP)
            heard.push_back(s.key.value);
    // Of all the events above just the move and the press at x 299 remain. The release at x 305 is
    // over the bar and does not arrive, although the press before it did.
    EXPECT_EQ(heard, (std::vector<UINT>{WM_MOUSEMOVE, WM_RBUTTONDOWN}));
    const auto moves = window->All(ResponseKey::Message(WM_MOUSEMOVE));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0]->lparam), 299);
}

// Runs Qt's slider actions as a user's clicks would, then ends them with a release. The bar may
// move while an action is repeated, but the program gets its one notification after the release.
TEST_F(QtHostScrollBar, EachFinishedActionMovesOnceAndNotifiesOnce) {
    struct Case {
        QAbstractSlider::SliderAction action;
        int repeats;
        int want;
    };
    // Each case starts where the one before it ended. From 150 one step gives 200; three more
    // would give 350 and are held at 300; a page back gives 250; the last two jump to the ends of
    // the range.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1, 200},
        {QAbstractSlider::SliderSingleStepAdd, 3, 300},  // a held arrow, clamped at the end
        {QAbstractSlider::SliderPageStepSub, 1, 250},
        {QAbstractSlider::SliderToMinimum, 1, 0},
        {QAbstractSlider::SliderToMaximum, 1, 300},
    };
    int start = 150;
    for (const Case& c : cases) {
        bar->SetPosition(start);
        Pump();
        window->seen.clear();
        for (int i = 0; i < c.repeats; ++i) widget->triggerAction(c.action);
        Pump();
        EXPECT_EQ(Notifications(), 0u) << "no notification before the action ends";
        Release();
        Pump();
        EXPECT_EQ(bar->GetPosition(), c.want) << c.action;
        EXPECT_EQ(widget->value(), c.want) << c.action;
        EXPECT_EQ(Notifications(), 1u) << c.action;
        start = c.want;
    }
    // A release without any action is no scroll action.
    window->seen.clear();
    Release();
    Pump();
    EXPECT_EQ(Notifications(), 0u);
}

// While the thumb is held, the program's position stays at 150, whatever the thumb passes on its
// way. The slider is let up before the release event, and then the last place, 77, is taken over
// with one notification; the 120 in between is never reported.
TEST_F(QtHostScrollBar, DraggingTheThumbMovesTheViewOnlyAtRelease) {
    widget->setSliderDown(true);
    widget->setSliderPosition(120);
    widget->setSliderPosition(77);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 150);
    EXPECT_EQ(Notifications(), 0u);
    widget->setSliderDown(false);
    Release();
    Pump();
    EXPECT_EQ(bar->GetPosition(), 77);
    EXPECT_EQ(Notifications(), 1u);
}

// An angle of 120 eighths of a degree is one notch, and a negative one turns toward the user,
// which scrolls down: 150 becomes 200. No release follows, so the wheel event itself must count as
// a finished action.
TEST_F(QtHostScrollBar, AWheelNotchIsOneFinishedAction) {
    QWheelEvent notch(QPointF(5, 50), QPointF(widget->mapToGlobal(QPoint(5, 50))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &notch);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 200) << "one line step, as over the view";
    EXPECT_EQ(bar->GetPosition(), widget->value());
    EXPECT_EQ(Notifications(), 1u);
}

// The wheel over the client area clicks the bar's arrows: one line step per whole notch, each
// a finished action of its own.
TEST_F(QtHostScrollBar, WheelOverTheClientAreaStepsTheVerticalBarByWholeNotches) {
    // A turn of -240 is two notches and so two notifications. The two halves of -60 make one notch
    // together, but -60 followed by 120 drops the half: added up they would be 60 and move
    // nothing, while the wanted result is one full step back to 100. Four notches from 150 give
    // 200, 250, 300 and 300, and the last one notifies although the bar is already at its end.
    struct Case {
        const char* what;
        std::vector<int> turns;  // angle deltas in eighths of a degree, one event each
        Qt::KeyboardModifiers modifiers;
        int want;
        std::size_t notifications;
    } cases[] = {
        {"one notch toward the user", {-120}, Qt::NoModifier, 200, 1},
        {"one notch away", {120}, Qt::NoModifier, 100, 1},
        {"two notches in one event", {-240}, Qt::NoModifier, 250, 2},
        {"half notches add up", {-60, -60}, Qt::NoModifier, 200, 1},
        {"turning back starts a new notch", {-60, 120}, Qt::NoModifier, 100, 1},
        {"clamped at the end", {-120, -120, -120, -120}, Qt::NoModifier, 300, 4},
        {"with Shift: the horizontal bar, here none", {-120}, Qt::ShiftModifier, 150, 0},
    };
    for (const Case& c : cases) {
        // Each case starts again from 150, with an empty record, so the wanted values do not
        // depend on the order of the cases.
        bar->SetPosition(150);
        Pump();
        window->seen.clear();
        for (int turn : c.turns) {
            // The event goes to the client widget at x 100, well left of the bar, and its angle is
            // given as a vertical turn.
            QWheelEvent wheel(QPointF(100, 50), QPointF(client->mapToGlobal(QPoint(100, 50))),
                              QPoint(), QPoint(0, turn), Qt::NoButton, c.modifiers,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(client, &wheel);
        }
        Pump();
        EXPECT_EQ(bar->GetPosition(), c.want) << c.what;
        EXPECT_EQ(widget->value(), c.want) << c.what;
        EXPECT_EQ(Notifications(), c.notifications) << c.what;
    }
    // A bar with nothing to scroll takes no wheel turns, as it takes no arrow clicks.
    bar->SetRange(0, 0);
    Pump();
    window->seen.clear();
    QWheelEvent wheel(QPointF(100, 50), QPointF(client->mapToGlobal(QPoint(100, 50))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &wheel);
    Pump();
    EXPECT_EQ(Notifications(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Modal boxes and dialogs, answered from a timer while they run

void WhenModal(std::function<void(QWidget*)> answer) {
    // Only the pending timer owns the poll; the poll knows itself weakly, so once it has
    // answered and schedules nothing more, it is freed.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [self = std::weak_ptr<std::function<void()>>(poll), answer] {
        // While no box is open the poll sets itself again for 10 ms later; once one is found, the
        // answer is called a single time and the polling ends. Arm it directly before the call
        // that opens the box, since it would answer whichever modal widget appears first. The
        // answers capture locals of the test by reference, which works because that call does not
        // return until the box is closed.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
            return;
        }
        if (auto again = self.lock()) QTimer::singleShot(10, [again] { (*again)(); });
    };
    QTimer::singleShot(10, [poll] { (*poll)(); });
}

// MessageBox blocks, so the box is answered from the timer while its own event loop runs. The
// answer reads caption, default button and button texts before it presses anything, since the
// press closes the box.
TEST_F(QtHostWindow, MessageBoxesShowPolishButtonsAndReturnTheChoice) {
    struct Case {
        UINT style;
        QStringList buttons;
        QString press;
        int want;
    };
    const Case cases[] = {
        // With their access letters (the end-to-end test answers with them).
        {MB_YESNO | MB_ICONQUESTION, {"&Tak", "&Nie"}, "&Nie", IDNO},
        {MB_YESNO | MB_ICONQUESTION, {"&Tak", "&Nie"}, "&Tak", IDYES},
        {MB_OK | MB_ICONINFORMATION, {"OK"}, "OK", IDOK},
    };
    for (const Case& c : cases) {
        QStringList seen_buttons;
        QString default_button;
        QString caption;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return;
            caption = box->windowTitle();
            if (box->defaultButton()) default_button = box->defaultButton()->text();
            // The texts are collected in a loop of their own, complete before the second loop
            // clicks.
            for (QAbstractButton* b : box->buttons()) seen_buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.press) b->click();
        });
        const int answer = MessageBox(window->HWindow, "Czy chcesz zakończyć pracę z programem?",
                                      "Poltrax", c.style);
        EXPECT_EQ(answer, c.want) << c.press.toStdString();
        EXPECT_EQ(caption, QStringLiteral("Poltrax"));
        // Both lists are sorted because the order in which Qt returns the buttons is not what is
        // tested. The default button is compared with the first entry of the unsorted list: "&Tak"
        // for the question, "OK" for the information.
        seen_buttons.sort();
        QStringList want_buttons = c.buttons;
        want_buttons.sort();
        EXPECT_EQ(seen_buttons, want_buttons);
        EXPECT_EQ(default_button, c.buttons.first());
    }
}

TEST_F(QtHostWindow, OpenDialogShowsTheProgramsFiltersAndGivesTheFullPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("uklad.ped"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\r\n");
    file.close();
    const QString previous = QDir::currentPath();
    // A bare name typed in the dialog is looked up in the current folder, and the result must be
    // the full path. The old folder is set back right after the dialog, before the assertions, so
    // a failing one does not leave later tests in a folder that is about to be removed.
    QDir::setCurrent(folder.path());

    QStringList filters;
    QString selected;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        // "fileNameEdit" is the object name of the name field inside Qt's own file dialog.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText("uklad.ped");
        // The call is queued, so the dialog is accepted from its own event loop after this answer
        // has returned, not from inside it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // Pairs of description and pattern, each ended by a zero character. The explicit zero at the
    // end and the one the literal adds form the empty string that ends the list.
    static const char filter[] = "Ładunki(*.ped)\0*.ped\0Wszystkie zbiory(*.*)\0*.*\0";
    char path[256] = "";
    char title[256] = "";
    OPENFILENAME request;
    request.hwndOwner = window->HWindow;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = sizeof title;
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    const BOOL chosen = GetOpenFileName(&request);
    QDir::setCurrent(previous);

    // Each description is followed by its pattern in brackets, as Qt needs it. The pattern "*.*"
    // turns into "*", which in Qt also matches names without a dot.
    EXPECT_EQ(filters, (QStringList{"Ładunki(*.ped) (*.ped)", "Wszystkie zbiory(*.*) (*)"}));
    EXPECT_EQ(selected, QStringLiteral("Ładunki(*.ped)"));  // shown by its description
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::string(path), folder.filePath("uklad.ped").toStdString());
    EXPECT_EQ(std::string(title), "uklad.ped");
}

// The folder already holds pole.png, the proposed name. So a new name is saved without a question
// and gets the extension, while the proposed one brings up the question, answered once with yes
// and once with no.
TEST_F(QtHostWindow, SaveDialogProposesItsNameAddsTheExtensionAndAsksBeforeReplacing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(folder.filePath("pole.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    struct Case {
        QString typed;     // empty: accept the proposed name
        bool replace;      // the answer to the question, when one comes
        std::string want;  // the chosen name, empty for none
        bool asked;
    };
    const Case cases[] = {
        {"rysunek", false, "rysunek.png", false},
        {"", true, "pole.png", true},
        {"", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.replace ? " replace" : " keep"));
        QString proposed;
        QString shown_folder;
        bool asked = false;
        // The user's side, in turn: the dialog, then the question if one comes, then the
        // dialog again when the file is kept. Stops with the case.
        QFileDialog* answered = nullptr;
        // A repeating timer instead of WhenModal, since up to three answers are needed in one
        // call. It is local to the case: when the case ends it is destroyed, and with it the
        // callback that refers to the locals here.
        QTimer user;
        user.setInterval(10);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The question is looked for first, as it lies over the file dialog and is then the
            // active modal widget.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = true;
                if (QAbstractButton* button =
                        box->button(c.replace ? QMessageBox::Yes : QMessageBox::No))
                    button->click();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return;
            // The dialog has been filled in already. If the question has come and gone and the
            // dialog is active again, the file was kept, so the dialog is cancelled to let
            // GetSaveFileName return. Before the question there is nothing to do but wait for the
            // queued accept.
            if (dialog == answered) {
                if (asked) dialog->reject();  // kept: the dialog stays open, then is cancelled
                return;
            }
            answered = dialog;
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Read before anything is typed, so this is the name the program proposed through
            // lpstrFile.
            if (name != nullptr) proposed = name->text();
            shown_folder = dialog->directory().absolutePath();
            if (name != nullptr && !c.typed.isEmpty()) {
                // Typed by the user: the name field has the focus, which drops the proposal.
                QApplication::setActiveWindow(dialog);
                name->setFocus();
                name->setText(c.typed);
            }
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        user.start();
        static const char filter[] = "Rysunki PNG(*.png)\0*.png\0Wszystkie zbiory(*.*)\0*.*\0";
        // The buffer works in both directions: it brings the proposed name in and takes the full
        // path of the chosen file out.
        char path[4096] = "pole.png";
        char title[256] = "";
        OPENFILENAME request;
        request.hwndOwner = window->HWindow;
        request.lpstrFilter = filter;
        request.nFilterIndex = 1;
        request.lpstrFile = path;
        request.nMaxFile = sizeof path;
        request.lpstrFileTitle = title;
        request.nMaxFileTitle = sizeof title;
        request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        request.lpstrDefExt = "png";
        const BOOL chosen = GetSaveFileName(&request);

        EXPECT_EQ(proposed, QStringLiteral("pole.png"));
        EXPECT_EQ(shown_folder, QDir(folder.path()).absolutePath());
        EXPECT_EQ(asked, c.asked);
        // A cancelled dialog must return false. In the other cases the path has to be the full one
        // in the temporary folder, with ".png" added to the bare "rysunek".
        if (c.want.empty()) {
            EXPECT_FALSE(chosen);
        } else {
            ASSERT_TRUE(chosen);
            EXPECT_EQ(std::string(path),
                      folder.filePath(QString::fromStdString(c.want)).toStdString());
        }
    }
    QDir::setCurrent(previous);
}

// A name typed without an extension takes the chosen type's: SVG when SVG is chosen, the
// program's default again when the type names no single extension.
TEST_F(QtHostWindow, SaveDialogGivesABareNameTheChosenTypesExtension) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    struct Case {
        int type;  // the place of the type chosen in the dialog's list
        std::string want;
    };
    // The types count from 0 in the dialog's list: 1 is SVG, 0 is PNG and 2 is "*.*". The last
    // names no extension of its own, so lpstrDefExt decides and gives "png".
    for (const Case& c : {Case{1, "rysunek.svg"}, Case{0, "rysunek.png"}, Case{2, "rysunek.png"}}) {
        SCOPED_TRACE(c.want + " " + std::to_string(c.type));
        QTimer user;
        user.setInterval(10);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            // One round is enough here, as without OFN_OVERWRITEPROMPT no question is to be
            // answered. The timer stops before the dialog is changed, so the callback does not run
            // a second time.
            user.stop();
            dialog->selectNameFilter(dialog->nameFilters().value(c.type));
            // The signal that Qt gives when a user picks a type is sent by hand, because the type
            // is selected from code here.
            emit dialog->filterSelected(dialog->selectedNameFilter());
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("rysunek"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        user.start();
        static const char filter[] =
            "Rysunki PNG(*.png)\0*.png\0Rysunki SVG(*.svg)\0*.svg\0Wszystkie zbiory(*.*)\0*.*\0";
        char path[4096] = "pole.png";
        char title[256] = "";
        OPENFILENAME request;
        request.hwndOwner = window->HWindow;
        request.lpstrFilter = filter;
        request.nFilterIndex = 1;
        request.lpstrFile = path;
        request.nMaxFile = sizeof path;
        request.lpstrFileTitle = title;
        request.nMaxFileTitle = sizeof title;
        request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        request.lpstrDefExt = "png";
        ASSERT_TRUE(GetSaveFileName(&request));
        EXPECT_EQ(std::string(path), folder.filePath(QString::fromStdString(c.want)).toStdString());
        // nFilterIndex counts from 1 and is written back by the call, so the SVG type, place 1 in
        // the dialog's list, returns as 2.
        EXPECT_EQ(static_cast<int>(request.nFilterIndex), c.type + 1);
    }
    QDir::setCurrent(previous);
}

// COLORREF has red in its lowest byte, QRgb has blue there. The colours are therefore compared by
// components, and pixels such as (1, 2, 3) show a swap of red and blue that white or black would
// hide. The 3 x 2 size does the same for rows and columns.
TEST_F(QtHostWindow, ClipboardGetsThePictureAsAnImage) {
    BitmapObject picture;
    picture.width = 3;
    picture.height = 2;
    picture.bits = {RGB(255, 0, 0), RGB(0, 128, 0),     RGB(0, 0, 255),
                    RGB(1, 2, 3),   RGB(255, 255, 255), RGB(0, 0, 0)};
    ASSERT_TRUE(CurrentHost().set_clipboard_image(picture));
    const QImage got = QGuiApplication::clipboard()->image();
    ASSERT_EQ(got.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const COLORREF want = picture.row(y)[x];
            EXPECT_EQ(got.pixel(x, y), qRgb(GetRValue(want), GetGValue(want), GetBValue(want)))
                << x << "," << y;
        }
}

// A long command presents from inside its handler and does not return to the loop for a long
// time: Qt's own work goes on at each present, the program's messages wait for the handler.
TEST_F(QtHostWindow, PresentingInsideAHandlerLetsQtWorkButHandlesNoMessageEarly) {
    // The difference from the next test is the time since the program last waited for input: here
    // at least 60 ms pass before the present, so Qt's pending work is due to be done in it.
    QThread::msleep(60);  // the handler has been at work for a while
    bool timer_ran = false;
    QTimer::singleShot(0, client, [&] { timer_ran = true; });
    // Posted before the present and so waiting in the queue all through it. Handling it there
    // would run one command inside another.
    PostMessage(window->HWindow, WM_COMMAND, 200, 0);
    const QSize before = client->size();
    frame->resize(frame->width() + 20, frame->height());

    HDC dc = GetDC(window->HWindow);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    // The release of the context is the present. It has to run the Qt timer, show the pixel and
    // take over the new widget size.
    ReleaseDC(window->HWindow, dc);

    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(client->grab().toImage().pixel(3, 4), qRgb(255, 0, 0));
    // The new size has its surface, but the program hears of it after the handler, as of the
    // command posted before.
    EXPECT_EQ(client->size(), before + QSize(20, 0));
    // The surface already has the new width, 20 more than before, so further drawing in the
    // handler would fit the widget. WM_SIZE and the command are seen after the Pump below.
    EXPECT_EQ(HostSurface(window->HWindow)->width, before.width() + 20);
    EXPECT_TRUE(window->All(ResponseKey::Message(WM_COMMAND)).empty());
    EXPECT_TRUE(window->All(ResponseKey::Message(WM_SIZE)).empty());
    Pump();
    EXPECT_EQ(window->All(ResponseKey::Message(WM_COMMAND)).size(), 1u);
    EXPECT_FALSE(window->All(ResponseKey::Message(WM_SIZE)).empty());
}

// A short handler's presents (a pointer move sets six readouts) leave Qt's work to the loop it
// is about to return to, and the picture reaches the screen there.
TEST_F(QtHostWindow, PresentingInAShortHandlerLeavesQtsWorkForTheLoop) {
    QTimer::singleShot(0, client, [] {});  // something for the wait to wake on
    // Waiting here puts the test in the place of a handler that has just been called, with hardly
    // any time gone before the present. The empty timer makes sure that the wait has an event to
    // return for.
    ASSERT_TRUE(CurrentHost().wait_for_input());
    bool timer_ran = false;
    // Set after the wait, so that it can run before the Pump only if the present itself lets Qt
    // work.
    QTimer::singleShot(0, client, [&] { timer_ran = true; });

    HDC dc = GetDC(window->HWindow);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    ReleaseDC(window->HWindow, dc);

    EXPECT_FALSE(timer_ran);
    Pump();
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(client->grab().toImage().pixel(3, 4), qRgb(255, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Around the client area: keys with the mouse, the status line, the mark, the form dialog

TEST_F(QtHostWindow, MouseMessagesCarryTheKeysHeldAndLeavingAndEscapeReachTheProgram) {
    // Takes the held buttons as Qt reports them: a press counts the button that goes down, a
    // release no longer counts the one let up, and a move changes none. All events lie at the same
    // point, because only the flags matter here.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, QPointF(200, 100), QPointF(client->mapToGlobal(QPoint(200, 100))),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, keys);
        QCoreApplication::sendEvent(client, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
    send(QEvent::MouseMove, Qt::RightButton, Qt::ControlModifier);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(client, &leave);
    auto* escape = frame->findChild<QShortcut*>();
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
    // The shortcut's signal is given directly, so neither a key event nor the keyboard focus is
    // needed. The program must get it as a WM_KEYDOWN with VK_ESCAPE.
    emit escape->activated();
    Pump();
    const auto down = window->All(ResponseKey::Message(WM_LBUTTONDOWN));
    const auto up = window->All(ResponseKey::Message(WM_LBUTTONUP));
    const auto moves = window->All(ResponseKey::Message(WM_MOUSEMOVE));
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    // wparam joins the held buttons and keys. After the release the left button is missing from
    // it, although that is the button the message is about.
    EXPECT_EQ(down[0]->wparam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(up[0]->wparam, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(moves[0]->wparam, MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(window->All(ResponseKey::Message(WM_MOUSELEAVE)).size(), 1u);
    const auto keys = window->All(ResponseKey::Message(WM_KEYDOWN));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->wparam, VK_ESCAPE);
}

// The client area must keep its size when the line appears, so the frame has to grow by the height
// of the status bar. The same must hold after the colour bar has been shown and removed.
TEST_F(QtHostWindow, TheStatusLineGrowsTheWindowAndShowsItsPartsAndBar) {
    const QSize client_before = client->size();
    const int frame_before = frame->height();
    StatusLine line;
    line.parts = {"x=1.50 y=-2.00 (475, 500 px)", "", "do odniesienia: 2.000 (100.0 px)"};
    SetStatusLine(window->HWindow, line);
    Pump();
    ASSERT_NE(frame->statusBar(), nullptr);
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(client->size(), client_before);
    EXPECT_EQ(frame->height(), frame_before + frame->statusBar()->height());
    // Labels that are not in use remain children of the status bar, hidden; so only the visible
    // ones are read.
    const auto shown_texts = [&] {
        QStringList texts;
        for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
            if (label->isVisible()) texts << label->text();
        return texts;
    };
    // The parts that are not empty are joined with a '|' between them; the empty middle one leaves
    // no second separator.
    EXPECT_EQ(shown_texts(),
              QStringList{"x=1.50 y=-2.00 (475, 500 px)  |  do odniesienia: 2.000 (100.0 px)"});

    line.bar = true;
    line.bar_label = "mapa:";
    line.bar_low = "-0.01";
    line.bar_high = "0.01";
    line.bar_low_colour = RGB(0, 0, 0);
    line.bar_high_colour = RGB(255, 0, 255);
    SetStatusLine(window->HWindow, line);
    Pump();
    const QStringList with_bar = shown_texts();
    EXPECT_TRUE(with_bar.contains("mapa:"));
    EXPECT_TRUE(with_bar.contains("-0.01"));
    EXPECT_TRUE(with_bar.contains("0.01"));
    const QImage shown = frame->statusBar()->grab().toImage();
    // One pixel of exactly the high colour is enough. None of the texts is magenta, so it can come
    // only from the colour bar.
    bool magenta = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) magenta |= shown.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_TRUE(magenta) << "the colour bar's high end";
    line.bar = false;
    SetStatusLine(window->HWindow, line);
    Pump();
    EXPECT_FALSE(shown_texts().contains("mapa:"));
    EXPECT_EQ(client->size(), client_before);
}

// The mark must be drawn by the widget on top of the picture. The program's pixels are copied
// first and compared after the mark is shown, so a mark drawn into the surface would be found even
// though the screen looks the same.
TEST_F(QtHostWindow, TheMarkIsPaintedOverTheWidgetNeverIntoTheSurface) {
    HDC dc = GetDC(window->HWindow);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) SetPixel(dc, x, y, RGB(255, 255, 255));
    ReleaseDC(window->HWindow, dc);
    Pump();
    const std::vector<COLORREF> surface = HostSurface(window->HWindow)->bits;
    ClientMark mark;
    mark.shown = true;
    mark.at = POINT{30, 30};
    mark.clip = RECT{0, 0, 31, 60};  // the cross's right half is clipped away
    SetClientMark(window->HWindow, mark);
    Pump();
    const QImage shown = client->grab().toImage();
    // The clip ends before x 31, so the centre (30, 30) and the arm to its upper left at (27, 27)
    // are orange. The mirrored point (33, 33) would lie on the cross but is cut off, and (30, 20)
    // is too far above to belong to it.
    EXPECT_EQ(shown.pixel(30, 30), qRgb(255, 140, 0));
    EXPECT_EQ(shown.pixel(27, 27), qRgb(255, 140, 0));
    EXPECT_EQ(shown.pixel(33, 33), qRgb(255, 255, 255)) << "beyond the clip";
    EXPECT_EQ(shown.pixel(30, 20), qRgb(255, 255, 255));
    EXPECT_EQ(HostSurface(window->HWindow)->bits, surface);
    // Hiding the mark has to bring back the white below it without the program drawing anything.
    mark.shown = false;
    SetClientMark(window->HWindow, mark);
    Pump();
    EXPECT_EQ(client->grab().toImage().pixel(30, 30), qRgb(255, 255, 255));
}

// Walks through the dialog in one answer: a value that the check refuses, a change of units, and a
// good value that is then accepted. The request is both input and output, so the final texts and
// choice are read from it afterwards.
TEST_F(QtHostWindow, TheFormDialogOffersOkOnlyWhenItsCheckFindsNothing) {
    FormDialogRequest request;
    request.caption = "Wstaw ładunek w punkcie";
    request.fields = {{"x:", "0"}, {"Ładunek:", "1"}};
    request.choice_label = "Jednostki:";
    request.choices = {"kratki", "piksele"};
    // An empty list means that the form can be accepted. The texts returned are what the dialog
    // shows to the user.
    request.check = [](const FormDialogRequest& r) {
        std::vector<std::string> problems;
        if (r.fields[1].text == "0") problems.push_back("Ładunek nie może być zerem.");
        return problems;
    };
    // Called with the choice that was selected before, here 0, and may change the fields; the
    // dialog must then show the changed text.
    request.choice_changed = [](FormDialogRequest& r, int previous) {
        r.fields[0].text = "switched from " + std::to_string(previous);
    };
    // Starts with the value that fails, so the test cannot pass if the answer never reaches the
    // place where it is set.
    bool ok_while_wrong = true;
    QString said, x_after_switch;
    WhenModal([&](QWidget* modal) {
        auto edits = modal->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        QPushButton* ok = nullptr;
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == "OK") ok = b;
        ASSERT_NE(ok, nullptr);
        edits[1]->setText("0");
        // setText alone does not give textEdited, which Qt keeps for changes by the user, so the
        // signal is sent by hand to have the form checked again.
        emit edits[1]->textEdited("0");
        ok_while_wrong = ok->isEnabled();
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->text().startsWith("Ładunek nie")) said = label->text();
        for (QRadioButton* radio : modal->findChildren<QRadioButton*>())
            if (radio->text() == "piksele") radio->click();
        x_after_switch = edits[0]->text();
        edits[1]->setText("-3");
        emit edits[1]->textEdited("-3");
        ok->click();
    });
    EXPECT_TRUE(FormDialog(window->HWindow, request));
    EXPECT_FALSE(ok_while_wrong);
    EXPECT_EQ(said, QStringLiteral("Ładunek nie może być zerem."));
    EXPECT_EQ(x_after_switch, QStringLiteral("switched from 0"));
    EXPECT_EQ(request.choice, 1);
    EXPECT_EQ(request.fields[0].text, "switched from 0");
    EXPECT_EQ(request.fields[1].text, "-3");
}

// ---------------------------------------------------------------------------------------------
// Zoom: the client area shown enlarged by whole pixels

// The window back at 1x, and the settings file gone, whatever a test left.
class QtHostZoom : public QtHostWindow {
protected:
    // The zoom is set back while the window still exists. The file is removed after that, since
    // changing the zoom writes the settings, and the next test would otherwise start with them.
    void TearDown() override {
        CurrentHost().set_zoom(1);
        QFile::remove(SettingsFile());
        QtHostWindow::TearDown();
    }
    static QString SettingsFile() {
        return QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME")) +
               QStringLiteral("/poltrax/settings");
    }
    // Works from any zoom to any other: the present size is divided by the present factor and must
    // come out multiplied by the new one. Going from 2x to 3x, a client 1200 wide is 600 at 1x and
    // has to become 1800.
    void Zoom(int factor) {
        const QSize client_1x = client->size() / CurrentHost().zoom();
        CurrentHost().set_zoom(factor);
        Pump();
        ASSERT_EQ(CurrentHost().zoom(), factor);
        ASSERT_EQ(client->size(), client_1x * factor);
    }
    // The mouse messages in order of arrival, picked by the same range as in the unzoomed test.
    // The pointers are valid until the record changes.
    std::vector<const Seen*> MouseSeen() const {
        std::vector<const Seen*> mouse;
        for (const Seen& s : window->seen)
            if (s.key.kind == ResponseKey::Kind::Message && s.key.value >= WM_MOUSEMOVE &&
                s.key.value <= WM_RBUTTONUP)
                mouse.push_back(&s);
        return mouse;
    }
};

// Every widget pixel of an enlarged client pixel is that pixel: a click and a drag reach the
// program at the client points they cover, and the client area keeps its size, so the
// program hears of no resize.
TEST_F(QtHostZoom, ClicksAndDragsReachTheClientPointsTheyCover) {
    RECT before{};
    GetClientRect(window->HWindow, &before);
    for (int factor : {2, 3}) {
        SCOPED_TRACE(factor);
        Zoom(factor);
        window->seen.clear();
        // With factor 3 the press is at (750, 392), which divides down to (250, 130). The moves
        // use the near and far corners in turn, so rounding to the nearest pixel instead of down
        // would give a neighbour.
        const int last = factor - 1;  // the far corner of an enlarged pixel
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {250 * factor, 130 * factor + last});
        Mouse(QEvent::MouseMove, Qt::LeftButton, {260 * factor + last, 131 * factor});
        Mouse(QEvent::MouseMove, Qt::LeftButton, {260 * factor, 131 * factor + last});  // same
        Mouse(QEvent::MouseMove, Qt::LeftButton, {300 * factor + last, 40 * factor + last});
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {301 * factor, 41 * factor});
        Pump();
        struct Want {
            UINT message;
            int x, y;
        };
        // Five events but four messages: the second move stays inside the enlarged pixel (260,
        // 131), so the program's pointer has not moved and nothing is sent.
        const std::vector<Want> wants = {{WM_LBUTTONDOWN, 250, 130},
                                         {WM_MOUSEMOVE, 260, 131},
                                         {WM_MOUSEMOVE, 300, 40},
                                         {WM_LBUTTONUP, 301, 41}};
        const auto mouse = MouseSeen();
        ASSERT_EQ(mouse.size(), wants.size());
        for (std::size_t i = 0; i < wants.size(); ++i) {
            EXPECT_EQ(mouse[i]->key.value, wants[i].message) << i;
            EXPECT_EQ(LOWORD(mouse[i]->lparam), wants[i].x) << i;
            EXPECT_EQ(HIWORD(mouse[i]->lparam), wants[i].y) << i;
        }
        // The widget has grown but the program's client area has not, so it may neither get a
        // WM_SIZE nor see another client rectangle.
        EXPECT_TRUE(window->All(ResponseKey::Message(WM_SIZE)).empty());
        RECT now{};
        GetClientRect(window->HWindow, &now);
        EXPECT_EQ(now.right, before.right);
        EXPECT_EQ(now.bottom, before.bottom);
    }
}

TEST_F(QtHostZoom, TheScreenIsTheSurfaceEnlargedByWholePixels) {
    // A picture with a different colour at every pixel of a corner, drawn at 1x.
    HDC dc = GetDC(window->HWindow);
    // Red grows with x up to 236 and green with y up to 234, so both fit in a byte and no two
    // pixels of the corner are equal. The alternating blue makes neighbours differ strongly, and
    // smoothing would show.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) SetPixel(dc, x, y, RGB(x * 4, y * 6, (x + y) % 2 ? 255 : 0));
    ReleaseDC(window->HWindow, dc);
    const BitmapObject* surface = HostSurface(window->HWindow);
    ASSERT_NE(surface, nullptr);
    for (int factor : {2, 3}) {
        SCOPED_TRACE(factor);
        Zoom(factor);
        const QImage shown = client->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(surface->width, surface->height) * factor);
        // Mismatches are counted and checked once, as at 3x there are 180 x 120 = 21600 pixels and
        // each could print a failure of its own.
        int wrong = 0;
        for (int y = 0; y < 40 * factor; ++y)
            for (int x = 0; x < 60 * factor; ++x) {
                // The whole-number division finds the surface pixel under a screen pixel: at 3x
                // the screen's (7, 5) shows the surface's (2, 1).
                const COLORREF want = surface->row(y / factor)[x / factor];
                if (shown.pixel(x, y) != qRgb(GetRValue(want), GetGValue(want), GetBValue(want)))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    // Back at 1x the screen is the surface itself again.
    Zoom(1);
    const QImage shown = client->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(surface->width, surface->height));
    const COLORREF corner = surface->row(39)[59];
    EXPECT_EQ(shown.pixel(59, 39), qRgb(GetRValue(corner), GetGValue(corner), GetBValue(corner)));
}

// The zoom is kept for the next start; a settings file that cannot be read as one is ignored
// with a line on standard error, and the window starts at 1x.
TEST_F(QtHostZoom, IsKeptForTheNextStartAndABrokenSettingsFileIsIgnored) {
    // Changing the zoom writes the file at once, and the whole of it is this single line.
    Zoom(2);
    QFile kept(SettingsFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("zoom=2\n"));
    kept.close();

    struct Case {
        QByteArray file;
        int zoom;
        std::string said;  // the start of the line on standard error, or "" for none
    };
    // Comments, blank lines, spaces around '=' and unknown names are accepted. A factor out of
    // range, a line without '=' and a value that is no number each make the host fall back to 1x
    // with one line of complaint.
    const Case cases[] = {
        {"zoom=2\n", 2, ""},
        {"# for the projector\n\nzoom = 3\nlanguage=pl\n", 3, ""},
        {"zoom=7\n", 1, "poltrax: ignoring the settings in "},
        {"zoom\n", 1, "poltrax: ignoring the settings in "},
        {"zoom=two\n", 1, "poltrax: ignoring the settings in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        // The settings are read when a window is created, so the old window is removed and a new
        // one made with the file in place. Standard error is captured around the creation alone.
        // The new window stays in the fixture's member, where TearDown deletes it.
        delete window;
        testing::internal::CaptureStderr();
        window = new Recorder;
        ASSERT_TRUE(window->Create());
        const std::string said = testing::internal::GetCapturedStderr();
        window->Show(SW_SHOW);
        Pump();
        // The widget belonged to the old window, so it is looked up again. This time a visible
        // main window is searched for instead of one with the right title.
        client = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(top); main != nullptr && main->isVisible())
                client = main->centralWidget();
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(CurrentHost().zoom(), c.zoom);
        RECT rect{};
        GetClientRect(window->HWindow, &rect);
        // The widget is as wide as the program's client area times the zoom, which shows that the
        // window really started enlarged and does not just report the factor.
        EXPECT_EQ(client->width(), rect.right * c.zoom);
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            // Searching backwards from position 0 finds the text only at the very start, so this
            // is a test for a prefix. What follows, such as the path, is left open, but it must
            // all be on one line.
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

}  // namespace
