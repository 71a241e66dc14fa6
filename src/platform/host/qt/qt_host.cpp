#include "platform/host/qt/qt_host.h"

// Keeping the window alive while the program is busy.
//
// The program runs on Qt's thread, one message at a time, and a long command (the automatic
// field lines, the potential map) computes inside one message for seconds without returning to
// the loop. Meanwhile the desktop still expects the window to repaint itself when it is
// uncovered and to answer the window manager's pings (_NET_WM_PING), or it offers to kill the
// program as "not responding". So whenever the program presents pixels after it has been busy
// for a while (kBusyAfterMs since it last waited for input), which such a command does at least
// once per step of its progress readout, the host lets Qt handle what it has queued with user
// input excluded:
//   - expose events repaint the client widget from the picture last presented;
//   - pings and other messages of the window manager are answered by Qt itself;
//   - mouse buttons, moves, keys (the menu bar's among them) and the window manager's close
//     requests stay in Qt's queue, and reach the program, in their order, when it next waits;
//   - the session manager's socket is left alone too, as its question needs the program.
// Nothing of the program's own queue is handled early: what a widget posts meanwhile (a resize
// by the window manager, which gets its new surface at once as the window layer allows at any
// time, posts WM_SIZE) waits there behind the running message. The picture itself reaches the
// screen at once by a synchronous repaint of the changed rectangle, so readouts and the busy
// picture show as they change. A short handler (a pointer move sets six readouts) is left out
// of this: its presents only mark the widget for the repaint the loop makes once it returns.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/host/qt/cursor_picture.h"
#include "platform/user/resources_access.h"

// The host's side of one scroll bar. The program's TScrollBar keeps the authoritative range and
// position; the widget only shows them and reports what the user did.
struct HostScrollBar {
    HWND window = nullptr;
    bool horizontal = false;
    QPointer<QScrollBar> widget;
    QRect geometry{0, 0, 1, 1};
    int low = 0;
    int high = 100;
    int position = 0;
    int line_step = 1;
    int page_step = 10;
    // Something was posted since the last end of a scroll action.
    bool action_pending = false;
};

namespace {

// The desktop's name for the client area's own window.
constexpr const char* kClientWindowName = "poltrax-client";

// How long the program may run without waiting for input before its presents keep the window
// alive: longer than any handler of one pointer move or click, far shorter than a ping's wait.
constexpr qint64 kBusyAfterMs = 20;

// The pixels of area (inside both) from a bitmap into an image of the RGBX format, opaque.
void CopyIntoImage(const BitmapObject& from, const RECT& area, QImage& to) {
    for (int y = area.top; y < area.bottom; ++y) {
        const COLORREF* in = from.row(y) + area.left;
        uchar* out = to.scanLine(y) + 4 * area.left;
        for (int x = area.left; x < area.right; ++x, ++in, out += 4) {
            out[0] = GetRValue(*in);
            out[1] = GetGValue(*in);
            out[2] = GetBValue(*in);
            out[3] = 0xFF;
        }
    }
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

QIcon IconImage(const IconResource& picture) {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        const char* row = picture.rows[y] != nullptr ? picture.rows[y] : "";
        const std::size_t length = std::strlen(row);
        for (int x = 0; x < 32; ++x) {
            const char digit = static_cast<std::size_t>(x) < length ? row[x] : '0';
            if (digit == '.') {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const COLORREF colour = picture.palette[HexDigit(digit)];
            image.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

class QtHost;

// Shows the client surface as it was last presented, and turns the pointer's actions over it
// into the program's mouse messages.
class ClientWidget final : public QWidget {
public:
    ClientWidget(QtHost& host, QWidget* parent) : QWidget(parent), host_(host) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    QImage shown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { Mouse(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event, false); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Mouse(QMouseEvent* event, bool down);
    QtHost& host_;
    // The program heard the press of this button; its release is heard where it is over the
    // client area.
    bool heard_left_ = false;
    bool heard_right_ = false;
};

class MainWidget final : public QMainWindow {
public:
    explicit MainWidget(QtHost& host) : host_(host) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QtHost& host_;
};

// Sees mouse releases and wheel notches on a scroll bar, after which its action has ended.
class ScrollEndFilter final : public QObject {
public:
    explicit ScrollEndFilter(QtHost& host) : host_(host) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtHost& host_;
};

class QtHost final : public Host {
public:
    QtHost(int& argc, char** argv);
    ~QtHost() override;

    void create_main_window(HWND window, const std::string& caption, const RECT& outer,
                            HMENU menu, HICON icon) override;
    void show_main_window(int show_state) override;
    void destroy_main_window() override;
    RECT client_rect() const override;
    void present(const BitmapObject& surface, const RECT& changed) override;
    void set_cursor(HCURSOR cursor) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;
    bool set_clipboard_image(const BitmapObject& picture) override;
    HostScrollBar* create_scroll_bar(HWND bar, bool horizontal) override;
    void move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) override;
    void set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                        int page_step) override;
    void destroy_scroll_bar(HostScrollBar* bar) override;
    int scroll_bar_thickness() const override;
    bool wait_for_input() override;

    // From the widgets.
    void ClientResized(int width, int height);
    void Mouse(UINT message, QPoint at);
    void Key(WPARAM key) {
        if (main_ != nullptr) PostMessage(main_, WM_KEYDOWN, key, 0);
    }
    bool Captured() const { return main_ != nullptr && GetCapture() == main_; }
    void menu_item_changed(HMENU menu, int command) override;
    void CloseRequested() {
        if (main_ == nullptr) return;
        // Once the program has agreed to the end of the session, the session manager closing
        // the window must not ask a second time.
        if (session_agreed_)
            PostMessage(main_, WM_ENDSESSION, TRUE, 0);
        else
            PostMessage(main_, WM_CLOSE, 0, 0);
    }
    void FitFrame();
    void ScrollActionEnded(QScrollBar* widget);
    // Wheel turns over the client area, or over one of the bars: whole notches scroll by the
    // bar's line step. False when no bar takes them.
    bool Wheel(QWheelEvent* event, const QScrollBar* over = nullptr);

private:
    void MakeMenuBar(const MenuResource& menu);
    void AddMenuItems(QMenu* list, const std::vector<MenuItemResource>& items);
    void MakeScrollBarWidget(HostScrollBar& bar);
    void ScrollAction(HostScrollBar& bar, int action);
    QCursor CursorFor(HCURSOR cursor);
    void SetOverride(bool wait);
    void KeepAlive();

    std::unique_ptr<QApplication> app_;
    HWND main_ = nullptr;
    QPointer<MainWidget> window_;
    QPointer<ClientWidget> client_;
    ScrollEndFilter scroll_end_filter_{*this};
    RECT outer_{};
    bool frame_fitted_ = false;
    std::vector<std::unique_ptr<HostScrollBar>> bars_;
    std::unordered_map<HCURSOR, QCursor> cursors_;
    HMENU menu_ = nullptr;
    std::unordered_map<int, QPointer<QAction>> menu_actions_;
    HCURSOR current_cursor_ = nullptr;
    bool wait_override_ = false;
    bool session_agreed_ = false;
    // Eighths of a degree turned since the last whole notch, vertical and horizontal.
    int wheel_rest_[2] = {0, 0};
    // Qt event loops the host runs itself (waiting for input, a modal box or dialog): events
    // are handled there as usual, and presents from inside them need no help.
    int own_loops_ = 0;
    bool keeping_alive_ = false;
    // User input may have been held back since the host last waited.
    bool input_held_ = false;
    // Running since the host last waited for input (or since it was made).
    QElapsedTimer busy_;
};

// Counts one of the host's own Qt event loops for as long as it runs.
class OwnLoop {
public:
    explicit OwnLoop(int& depth) : depth_(depth) { ++depth_; }
    ~OwnLoop() { --depth_; }
    OwnLoop(const OwnLoop&) = delete;
    OwnLoop& operator=(const OwnLoop&) = delete;

private:
    int& depth_;
};

// ---------------------------------------------------------------------------------------------
// Widgets

void ClientWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (shown.isNull()) {
        painter.fillRect(area, Qt::white);
        return;
    }
    painter.drawImage(area.topLeft(), shown, area);
    // Where the window is larger than what was last presented (a resize not yet painted by the
    // program) show white rather than stale screen contents.
    const QRegion outside = QRegion(area) - QRegion(shown.rect());
    for (const QRect& r : outside) painter.fillRect(r, Qt::white);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    host_.ClientResized(width(), height());
}

void ClientWidget::Mouse(QMouseEvent* event, bool down) {
    UINT message = 0;
    bool* heard = nullptr;
    switch (event->button()) {
        case Qt::LeftButton:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            heard = &heard_left_;
            break;
        case Qt::RightButton:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            heard = &heard_right_;
            break;
        default: return;
    }
    const QPoint at = event->position().toPoint();
    if (down) {
        // A press on a scroll bar is the bar's, also when the bar is disabled (its range
        // empty) and Qt passes the press on to its parent.
        *heard = childAt(at) == nullptr;
        if (!*heard) return;
    } else {
        // The program does not capture the pointer: a release reaches it only over its own
        // client area, and only for a press it heard. Qt hands the release of a press made here
        // to this widget wherever the pointer is; one outside, or over a scroll bar, is dropped.
        if (!*heard) return;
        *heard = false;
        // A window that captured the pointer hears the release wherever it is.
        if (!host_.Captured() && (!rect().contains(at) || childAt(at) != nullptr)) return;
    }
    host_.Mouse(message, at);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held Qt keeps sending moves from outside the widget; the program only
    // ever hears of moves over its client area. Moves over a scroll bar belong to the bar, as
    // any control's own mouse messages do, even where Qt passes them on to the parent.
    const QPoint at = event->position().toPoint();
    if (!host_.Captured() && (!rect().contains(at) || childAt(at) != nullptr)) return;
    host_.Mouse(WM_MOUSEMOVE, at);
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
    if (host_.Wheel(event))
        event->accept();
    else
        event->ignore();
}

void MainWidget::keyPressEvent(QKeyEvent* event) {
    // Escape is the one key the program hears: it lets go of what a drag holds.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        host_.Key(VK_ESCAPE);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWidget::closeEvent(QCloseEvent* event) {
    // The program decides: it asks its question and destroys the window itself.
    event->ignore();
    host_.CloseRequested();
}

bool MainWidget::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowStateChange:
            host_.FitFrame();
            break;
        default:
            break;
    }
    return handled;
}

bool ScrollEndFilter::eventFilter(QObject* watched, QEvent* event) {
    // A wheel notch over a bar steps it as over the view, one line a notch.
    if (event->type() == QEvent::Wheel) {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (bar != nullptr && host_.Wheel(static_cast<QWheelEvent*>(event), bar)) return true;
    }
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Wheel) {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        // Queued, so that the bar has handled the release (which finishes a drag) first.
        if (bar != nullptr)
            QMetaObject::invokeMethod(
                bar, [this, bar] { host_.ScrollActionEnded(bar); }, Qt::QueuedConnection);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Host

// What Qt says while the application object is made: held back, so that a desktop that cannot
// be reached ends the program with one line of ours instead of Qt's text and an abort.
struct StartupMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::vector<StartupMessage>* startup_messages = nullptr;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // No platform could be opened: nothing to show the window on.
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr && display[0] != '\0')
            std::fprintf(stderr, "poltrax: cannot open the display %s; poltrax --render makes "
                                 "the pictures without one (see --help)\n", display);
        else
            std::fprintf(stderr, "poltrax: no display to open the window on; poltrax --render "
                                 "makes the pictures without one (see --help)\n");
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (startup_messages != nullptr)
        startup_messages->push_back({type, QByteArray(context.file), QByteArray(context.function),
                                     QByteArray(context.category), context.line, text});
}

QtHost::QtHost(int& argc, char** argv) {
    busy_.start();
    std::vector<StartupMessage> held;
    startup_messages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    startup_messages = nullptr;
    for (const StartupMessage& m : held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    // Only the client area needs a desktop window of its own; the menu bar beside it need not.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // One look everywhere, so the scroll-bar thickness and the menu bar do not depend on the
    // desktop's theme.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
#if QT_CONFIG(sessionmanager)
    QObject::connect(app_.get(), &QGuiApplication::commitDataRequest, app_.get(),
                     [this](QSessionManager& manager) {
                         if (main_ == nullptr || !manager.allowsInteraction()) return;
                         // Never while a command runs: the question would be answered in the
                         // middle of it. The session stays; it can be ended again afterwards.
                         if (keeping_alive_) {
                             manager.cancel();
                             return;
                         }
                         const LRESULT may_end = SendMessage(main_, WM_QUERYENDSESSION, 0, 0);
                         manager.release();
                         session_agreed_ = may_end != 0;
                         if (may_end == 0) manager.cancel();
                     });
#endif
}

QtHost::~QtHost() {
    SetOverride(false);
    delete window_.data();
    bars_.clear();
}

void QtHost::create_main_window(HWND window, const std::string& caption, const RECT& outer,
                                HMENU menu, HICON icon) {
    delete window_.data();
    main_ = window;
    menu_ = menu;
    menu_actions_.clear();
    outer_ = outer;
    frame_fitted_ = false;
    current_cursor_ = nullptr;
    window_ = new MainWidget(*this);
    window_->setWindowTitle(FromUtf8(caption));
    if (menu != nullptr) {
        if (const MenuResource* resource = MenuTemplate(menu)) MakeMenuBar(*resource);
    }
    if (icon != nullptr) {
        if (const IconResource* picture = IconPicture(icon))
            window_->setWindowIcon(IconImage(*picture));
    }
    client_ = new ClientWidget(*this, window_);
    window_->setCentralWidget(client_);
    // Until the window manager gives it a frame the window is all there is of it.
    window_->move(outer.left, outer.top);
    window_->resize(std::max(1, outer.right - outer.left), std::max(1, outer.bottom - outer.top));
    window_->layout()->activate();
    // The client area is a window of its own on the desktop, under a name of its own, so that
    // tools outside the program (the end-to-end tests among them) find its exact place on the
    // screen instead of guessing where the menu bar ends. Made once the frame has its place,
    // which the desktop then keeps.
    client_->setAttribute(Qt::WA_NativeWindow);
    client_->winId();
    if (QWindow* native = client_->windowHandle())
        native->setTitle(QString::fromLatin1(kClientWindowName));
    for (auto& bar : bars_) MakeScrollBarWidget(*bar);
}

void QtHost::MakeMenuBar(const MenuResource& menu) {
    QMenuBar* bar = window_->menuBar();
    // The menu belongs inside the window, as the window's outer size counts it.
    bar->setNativeMenuBar(false);
    for (const MenuPopupResource& popup : menu.popups)
        AddMenuItems(bar->addMenu(QString::fromUtf8(popup.text)), popup.items);
}

void QtHost::AddMenuItems(QMenu* list, const std::vector<MenuItemResource>& items) {
    for (const MenuItemResource& item : items) {
        if (item.command == 0 && !item.items.empty()) {
            AddMenuItems(list->addMenu(QString::fromUtf8(item.text)), item.items);
            continue;
        }
        if (item.command == 0 && (item.text == nullptr || item.text[0] == '\0')) {
            list->addSeparator();
            continue;
        }
        QAction* action = list->addAction(QString::fromUtf8(item.text));
        const int command = item.command;
        if (item.shortcuts != nullptr)
            action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(item.shortcuts)));
        QObject::connect(action, &QAction::triggered, action, [this, command] {
            if (main_ != nullptr)
                PostMessage(main_, WM_COMMAND, static_cast<WPARAM>(command), 0);
        });
        menu_actions_[command] = action;
        menu_item_changed(menu_, command);
    }
}

void QtHost::menu_item_changed(HMENU menu, int command) {
    if (menu == nullptr || menu != menu_) return;
    auto found = menu_actions_.find(command);
    if (found == menu_actions_.end() || found->second.isNull()) return;
    if (const char* text = GetMenuItemText(menu, static_cast<UINT>(command)))
        found->second->setText(QString::fromUtf8(text));
    found->second->setEnabled(IsMenuItemEnabled(menu, static_cast<UINT>(command)) != FALSE);
}

void QtHost::show_main_window(int show_state) {
    if (window_ == nullptr) return;
    if (show_state == SW_HIDE) {
        window_->hide();
        return;
    }
    window_->show();
    // The frame may become known without any event telling the window; look again a few times
    // while the window manager settles.
    for (int delay : {100, 300, 1000})
        QTimer::singleShot(delay, window_, [this] { FitFrame(); });
}

void QtHost::FitFrame() {
    if (frame_fitted_ || window_ == nullptr || !window_->isVisible()) return;
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    const int extra_width = frame.width() - inner.width();
    const int extra_height = frame.height() - inner.height();
    if (extra_width <= 0 && extra_height <= 0) return;
    frame_fitted_ = true;
    // The size the program asked for is the whole window, frame and title bar included.
    const int width = outer_.right - outer_.left - extra_width;
    const int height = outer_.bottom - outer_.top - extra_height;
    if (width > 0 && height > 0) window_->resize(width, height);
}

void QtHost::destroy_main_window() {
    SetOverride(false);
    MainWidget* window = window_.data();
    main_ = nullptr;
    window_ = nullptr;
    client_ = nullptr;
    current_cursor_ = nullptr;
    if (window != nullptr) {
        window->hide();
        delete window;  // takes the menu, the client widget and the scroll bars with it
    }
}

RECT QtHost::client_rect() const {
    if (client_ == nullptr) return RECT{};
    if (!window_->isVisible()) window_->layout()->activate();
    return RECT{0, 0, client_->width(), client_->height()};
}

void QtHost::ClientResized(int width, int height) {
    // The window layer ignores a size it already has.
    if (main_ != nullptr) HostClientResized(main_, width, height);
}

void QtHost::present(const BitmapObject& surface, const RECT& changed) {
    if (client_ == nullptr || surface.width <= 0 || surface.height <= 0) return;
    QImage& shown = client_->shown;
    RECT area = changed;
    if (shown.width() != surface.width || shown.height() != surface.height) {
        shown = QImage(surface.width, surface.height, QImage::Format_RGBX8888);
        area = RECT{0, 0, surface.width, surface.height};
    }
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, surface.width);
    area.bottom = std::min(area.bottom, surface.height);
    if (area.left >= area.right || area.top >= area.bottom) return;
    CopyIntoImage(surface, area, shown);
    const QRect changed_rect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (own_loops_ > 0 || busy_.elapsed() < kBusyAfterMs) {
        // The loop is running, or soon will be again: it repaints what is marked.
        client_->update(changed_rect);
        return;
    }
    // At once, in the middle of a long handler that does not return to the loop.
    if (client_->isVisible()) client_->repaint(changed_rect);
    KeepAlive();
}

void QtHost::KeepAlive() {
    if (keeping_alive_ || window_ == nullptr) return;
    keeping_alive_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    keeping_alive_ = false;
    input_held_ = true;
}

void QtHost::Mouse(UINT message, QPoint at) {
    if (main_ != nullptr) PostMessage(main_, message, 0, MAKELPARAM(at.x(), at.y()));
}

// ---------------------------------------------------------------------------------------------
// Cursors

QCursor QtHost::CursorFor(HCURSOR cursor) {
    auto found = cursors_.find(cursor);
    if (found != cursors_.end()) return found->second;
    QCursor made(Qt::ArrowCursor);
    if (const CursorResource* picture = CursorPicture(cursor)) {
        const MonoCursorPlanes planes = MakeMonoCursorPlanes(*picture);
        QImage image(32, 32, QImage::Format_Mono);
        QImage mask(32, 32, QImage::Format_Mono);
        for (QImage* plane : {&image, &mask}) {
            plane->setColor(0, qRgb(255, 255, 255));
            plane->setColor(1, qRgb(0, 0, 0));
        }
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t bit = 0x80000000u >> x;
                image.setPixel(x, y, (planes.image[y] & bit) ? 1 : 0);
                mask.setPixel(x, y, (planes.mask[y] & bit) ? 1 : 0);
            }
        }
        made = QCursor(QBitmap::fromImage(image), QBitmap::fromImage(mask), picture->hot_x,
                       picture->hot_y);
    } else if (SystemCursorId(cursor) == IDC_WAIT) {
        made = QCursor(Qt::WaitCursor);
    }
    cursors_.emplace(cursor, made);
    return made;
}

void QtHost::SetOverride(bool wait) {
    if (wait == wait_override_) return;
    if (wait) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    wait_override_ = wait;
}

void QtHost::set_cursor(HCURSOR cursor) {
    if (cursor == nullptr) return;
    // A long command sets the hourglass and then computes without returning to the loop: only
    // the application-wide override shows at once.
    SetOverride(SystemCursorId(cursor) == IDC_WAIT);
    if (client_ == nullptr || cursor == current_cursor_) return;
    current_cursor_ = cursor;
    client_->setCursor(CursorFor(cursor));
}

// ---------------------------------------------------------------------------------------------
// Boxes and dialogs

int QtHost::message_box(const std::string& text, const std::string& caption, UINT style) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & 0xF0u) {
        case MB_ICONHAND: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
    }
    QMessageBox box(icon, FromUtf8(caption), FromUtf8(text), QMessageBox::NoButton, window_);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    int first_id = IDOK;
    int second_id = IDOK;
    switch (style & 0x0Fu) {
        case MB_YESNO:
            // With their access letters, as a desktop's own question boxes have them.
            first = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
            second = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
            first_id = IDYES;
            second_id = IDNO;
            break;
        case MB_OKCANCEL:
            first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            second = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
            first_id = IDOK;
            second_id = IDCANCEL;
            break;
        default:
            first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            first_id = IDOK;
            break;
    }
    box.setDefaultButton(first);
    box.setEscapeButton(second != nullptr ? second : first);
    const OwnLoop loop(own_loops_);
    box.exec();
    if (box.clickedButton() == first) return first_id;
    if (second != nullptr) return second_id;
    return first_id;
}

QString QtPattern(const std::string& pattern) {
    // Qt separates patterns by spaces and takes "*.*" literally (names with a dot only).
    QStringList parts = FromUtf8(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
        if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    }
    return parts.join(QLatin1Char(' '));
}

bool QtHost::file_dialog(FileDialogRequest& request) {
    QFileDialog dialog(window_);
    dialog.setWindowModality(Qt::ApplicationModal);
    QStringList filters;
    for (const auto& [description, pattern] : request.filters)
        filters << FromUtf8(description) + QStringLiteral(" (") + QtPattern(pattern) +
                       QLatin1Char(')');
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filter_index;
        dialog.selectNameFilter(filters[(index >= 1 && index <= filters.size()) ? index - 1 : 0]);
    }
    dialog.setDirectory(request.initial_dir.empty() ? QDir::currentPath()
                                                    : FromUtf8(request.initial_dir));
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.file_must_exist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    }
    if (!request.default_extension.empty())
        dialog.setDefaultSuffix(FromUtf8(request.default_extension));
    // Offered before the dialog is shown: once it is visible Qt no longer takes a name.
    if (!request.proposed_name.empty()) dialog.selectFile(FromUtf8(request.proposed_name));
    const OwnLoop loop(own_loops_);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    const QFileInfo file(chosen.first());
    if (request.path_must_exist && !file.absoluteDir().exists()) return false;
    request.chosen_path = file.absoluteFilePath().toStdString();
    // The dialog names the chosen filter by what it shows, the description alone.
    const QString shown = dialog.selectedNameFilter();
    for (std::size_t i = 0; i < request.filters.size(); ++i)
        if (shown == FromUtf8(request.filters[i].first) ||
            shown == filters[static_cast<qsizetype>(i)])
            request.filter_index = static_cast<int>(i) + 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool QtHost::set_clipboard_image(const BitmapObject& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || picture.width <= 0 || picture.height <= 0) return false;
    QImage image(picture.width, picture.height, QImage::Format_RGBX8888);
    if (image.isNull()) return false;
    CopyIntoImage(picture, RECT{0, 0, picture.width, picture.height}, image);
    // The desktop asks this process for the picture whenever another program pastes it (as
    // image/png among others), for as long as the program runs or until something else is
    // copied; a clipboard manager keeps it beyond that.
    clipboard->setImage(image, QClipboard::Clipboard);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

HostScrollBar* QtHost::create_scroll_bar(HWND bar, bool horizontal) {
    auto made = std::make_unique<HostScrollBar>();
    made->window = bar;
    made->horizontal = horizontal;
    if (client_ != nullptr) MakeScrollBarWidget(*made);
    bars_.push_back(std::move(made));
    return bars_.back().get();
}

void QtHost::MakeScrollBarWidget(HostScrollBar& bar) {
    if (bar.widget != nullptr) return;
    auto* widget = new QScrollBar(bar.horizontal ? Qt::Horizontal : Qt::Vertical, client_);
    // The view moves once, when a drag ends.
    widget->setTracking(false);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setCursor(Qt::ArrowCursor);
    // Its own menu would move the thumb behind the program's back.
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    widget->installEventFilter(&scroll_end_filter_);
    HostScrollBar* state = &bar;
    QObject::connect(widget, &QAbstractSlider::actionTriggered, widget,
                     [this, state](int action) { ScrollAction(*state, action); });
    bar.widget = widget;
    set_scroll_bar(&bar, bar.low, bar.high, bar.position, bar.line_step, bar.page_step);
    widget->setGeometry(bar.geometry);
    widget->show();
}

void QtHost::ScrollAction(HostScrollBar& bar, int action) {
    int code = -1;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        // A finished drag (tracking is off) or a wheel notch: the thumb's new place.
        case QAbstractSlider::SliderMove: code = SB_THUMBPOSITION; break;
        default: return;
    }
    const int position = bar.widget != nullptr ? bar.widget->sliderPosition() : bar.position;
    PostMessage(bar.window, bar.horizontal ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code),
                position);
    bar.action_pending = true;
}

void QtHost::ScrollActionEnded(QScrollBar* widget) {
    for (auto& bar : bars_) {
        if (bar->widget != widget) continue;
        if (!bar->action_pending) return;
        bar->action_pending = false;
        PostMessage(bar->window, bar->horizontal ? WM_HSCROLL : WM_VSCROLL, SB_ENDSCROLL,
                    bar->widget->sliderPosition());
        return;
    }
}

bool QtHost::Wheel(QWheelEvent* event, const QScrollBar* over) {
    // Over a bar, that bar. Elsewhere, with Shift or a wheel that turns sideways, the
    // horizontal bar; else the vertical one.
    const QPoint delta = event->angleDelta();
    bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.x() != 0;
    const int turned = delta.x() != 0 ? delta.x() : delta.y();
    HostScrollBar* bar = nullptr;
    for (auto& b : bars_) {
        if (over != nullptr ? b->widget == over
                            : b->horizontal == horizontal && b->widget != nullptr)
            bar = b.get();
    }
    if (bar != nullptr) horizontal = bar->horizontal;
    // A bar with nothing to scroll takes no clicks on its arrows, nor wheel turns.
    if (bar == nullptr || bar->high <= bar->low || turned == 0) return false;
    int& rest = wheel_rest_[horizontal ? 1 : 0];
    if ((rest < 0) != (turned < 0)) rest = 0;  // turned back: start a new notch
    rest += turned;
    constexpr int kNotch = 120;
    const int notches = rest / kNotch;
    rest -= notches * kNotch;
    if (notches == 0) return true;
    // Each notch is one arrow click: away from the user (a positive turn) up or left.
    const UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
    const WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0; i < std::abs(notches); ++i) {
        PostMessage(bar->window, message, code, bar->position);
        PostMessage(bar->window, message, SB_ENDSCROLL, bar->position);
    }
    return true;
}

void QtHost::move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) {
    if (bar == nullptr) return;
    bar->geometry = QRect(x, y, std::max(0, width), std::max(0, height));
    if (bar->widget != nullptr) {
        bar->widget->setGeometry(bar->geometry);
        bar->widget->show();
    }
}

void QtHost::set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                            int page_step) {
    if (bar == nullptr) return;
    bar->low = low;
    bar->high = high;
    bar->position = position;
    bar->line_step = line_step;
    bar->page_step = page_step;
    QScrollBar* widget = bar->widget;
    if (widget == nullptr) return;
    const QSignalBlocker quiet(widget);
    // An empty or inverted range (the view as large as the canvas) leaves nothing to scroll.
    widget->setRange(low, std::max(low, high));
    widget->setEnabled(high > low);
    widget->setSingleStep(std::max(1, line_step));
    widget->setPageStep(std::max(1, page_step));
    widget->setValue(position);
}

void QtHost::destroy_scroll_bar(HostScrollBar* bar) {
    auto found = std::find_if(bars_.begin(), bars_.end(),
                              [bar](const std::unique_ptr<HostScrollBar>& b) {
                                  return b.get() == bar;
                              });
    if (found == bars_.end()) return;
    delete (*found)->widget.data();
    bars_.erase(found);
}

int QtHost::scroll_bar_thickness() const {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// ---------------------------------------------------------------------------------------------
// Waiting

bool QtHost::wait_for_input() {
    if (window_ == nullptr) return false;
    // Sleeps until the desktop has something; the widgets' handlers post it as messages.
    const OwnLoop loop(own_loops_);
    // Input held back during a command is already read from the desktop: nothing new may come
    // to wake the wait for it, so the event loop is woken to deliver it first.
    if (input_held_) {
        input_held_ = false;
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    busy_.start();
    return window_ != nullptr;
}

}  // namespace

std::unique_ptr<Host> MakeQtHost(int& argc, char** argv) {
    return std::make_unique<QtHost>(argc, argv);
}
