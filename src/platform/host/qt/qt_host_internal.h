#pragma once
// The parts of the Qt host shared by its files: the host object, the widgets that show the
// main window and take the user's input, and the host's record of a scroll bar. The host is
// split by what it serves: qt_host.cpp (the host core: starting Qt, the main window, presents,
// cursors, the clipboard), qt_client_widget.cpp, qt_scroll_bars.cpp, qt_dialogs.cpp and
// qt_waiting.cpp, and qt_beside_client.cpp (the status line, the mark over the surface, the
// form dialog).

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/qt/qt_host.h"
#include "platform/user/resources_access.h"

namespace qt_detail {

// The host's side of one scroll bar. The program's TScrollBar keeps the authoritative range and
// position; the widget only shows them and reports what the user did.
struct QtScrollBar final : HostScrollBar {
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

// The pixels of area (inside both) from a bitmap into an image of the RGBX format, opaque.
void CopyIntoImage(const BitmapObject& from, const RECT& area, QImage& to);
QString FromUtf8(const std::string& text);

class QtHost;

// The largest zoom there is.
constexpr int kMaxZoom = 3;

// The settings file, $XDG_CONFIG_HOME/poltrax/settings (~/.config without it): lines of
// key=value, blank lines and # comments. The zoom it keeps, 1 when there is none; a file that
// cannot be read as such is ignored, with one line on standard error.
QString SettingsPath();
int ReadZoomSetting();
// Keeps the zoom for the next start, the file written whole or not at all; a failure is told
// on standard error and changes nothing else.
void WriteZoomSetting(int zoom);
// The status line's colour bar: an even run from one colour to another.
class ColourBar final : public QWidget {
public:
    explicit ColourBar(QWidget* parent);
    void SetColours(QColor low, QColor high);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor low_, high_;
};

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
    // Each pixel of the client area is shown as zoom x zoom pixels of the widget.
    int zoom = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { Mouse(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event, false); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Mouse(QMouseEvent* event, bool down);
    // The buttons and keys held, as a mouse message's wParam gives them.
    static WPARAM KeysOf(const QMouseEvent* event);
    QtHost& host_;
    // The program heard the press of this button; its release is heard where it is over the
    // client area.
    bool heard_left_ = false;
    bool heard_right_ = false;
    QPoint last_move_{-1, -1};  // the client point of the last move the program heard of
};

class MainWidget final : public QMainWindow {
public:
    explicit MainWidget(QtHost& host) : host_(host) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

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

    void create_main_window(HWND window, const std::string& caption, const RECT& outer, HMENU menu,
                            HICON icon) override;
    void show_main_window(int show_state) override;
    void destroy_main_window() override;
    RECT client_rect() const override;
    void present(const BitmapObject& surface, const RECT& changed) override;
    void set_cursor(HCURSOR cursor) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;
    bool set_clipboard_image(const BitmapObject& picture) override;
    bool print_picture(const VectorPicture& picture, const std::string& caption) override;
    int zoom() const override { return zoom_; }
    void set_zoom(int factor) override;
    void set_status_line(const StatusLine& line) override;
    void set_client_mark(const ClientMark& mark) override;
    bool form_dialog(FormDialogRequest& request) override;
    HostScrollBar* create_scroll_bar(HWND bar, bool horizontal) override;
    void move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) override;
    void set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                        int page_step) override;
    void destroy_scroll_bar(HostScrollBar* bar) override;
    int scroll_bar_thickness() const override;
    bool wait_for_input() override;
    void keep_alive() override { KeepAlive(); }

    // From the widgets: the client widget's own size.
    void ClientWidgetResized(QSize size);
    void ClientResized(int width, int height);
    void Mouse(UINT message, QPoint at, WPARAM keys);
    // Draws the mark over the client widget's picture, inside the area being painted.
    void PaintMark(QPainter& painter, const QRect& area) const;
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
    // A rectangle of client coordinates in the client widget's own.
    QRect Zoomed(const QRect& client) const {
        return QRect(client.x() * zoom_, client.y() * zoom_, client.width() * zoom_,
                     client.height() * zoom_);
    }
    void ScrollActionEnded(QScrollBar* widget);
    // Wheel turns over the client area, or over one of the bars: whole notches scroll by the
    // bar's line step. False when no bar takes them.
    bool Wheel(QWheelEvent* event, const QScrollBar* over = nullptr);

private:
    void MakeMenuBar(const MenuResource& menu);
    void AddMenuItems(QMenu* list, const std::vector<MenuItemResource>& items);
    void MakeScrollBarWidget(QtScrollBar& bar);
    void ScrollAction(QtScrollBar& bar, int action);
    QCursor CursorFor(HCURSOR cursor);
    void SetOverride(bool wait);
    void KeepAlive();

    // The zoom the settings ask for, or 1; the largest one at most whose first window fits.
    int StartingZoom(int asked) const;
    // The largest zoom whose first window (the program's first size, its client area
    // enlarged) fits the screen's free area.
    int LargestFittingZoom() const;
    // Shows the client area at the factor; the window keeps the client area's size in client
    // coordinates where the screen has room for it.
    void ApplyZoom(int factor);
    // While the window grows or shrinks for a new zoom the client widget passes through sizes
    // the program must not hear of (a shrinking client area would move its view for good):
    // until the widget has this size, or the window manager has had its time, nothing is told.
    QSize zoom_target_;
    QPointer<QTimer> zoom_settle_;
    QSize first_outer_;  // the window's first size and its client area's, at 1x
    QSize first_client_;
    int zoom_ = 1;

    void MakeStatusBar();
    // The window grows by the status line, once: when the line comes after the window was
    // fitted to its frame, or without a window manager's frame at all.
    void GrowByStatusLine();
    QRect MarkRect(const ClientMark& mark) const;

    std::unique_ptr<QApplication> app_;
    QTranslator qt_texts_;  // Qt's own texts, in the language of the program's
    HWND main_ = nullptr;
    QPointer<MainWidget> window_;
    QPointer<ClientWidget> client_;
    ScrollEndFilter scroll_end_filter_{*this};
    RECT outer_{};
    bool frame_fitted_ = false;
    std::vector<std::unique_ptr<QtScrollBar>> bars_;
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
    // The status line, once the program has asked for it, and the height it added.
    QPointer<QLabel> status_text_;
    QPointer<QWidget> status_scale_;
    QPointer<QLabel> status_scale_label_, status_scale_low_, status_scale_high_;
    QPointer<ColourBar> status_bar_colours_;
    int status_height_ = 0;
    bool status_grown_ = false;
    StatusLine status_line_;
    ClientMark mark_;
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

}  // namespace qt_detail
