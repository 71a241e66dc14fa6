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

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLayout>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/i18n.h"
#include "platform/host/qt/cursor_picture.h"
#include "platform/host/qt/qt_host_internal.h"
#include "platform/user/resources_access.h"

namespace qt_detail {

namespace {

// The desktop's name for the client area's own window.
constexpr const char* kClientWindowName = "poltrax-client";

// How long the program may run without waiting for input before its presents keep the window
// alive: longer than any handler of one pointer move or click, far shorter than a ping's wait.
constexpr qint64 kBusyAfterMs = 20;

}  // namespace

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

namespace {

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
            std::fprintf(stderr, "poltrax: %s\n",
                         Fill(TrEn("cannot open the display %1; poltrax --render makes the "
                                   "pictures without one (see --help)"),
                              display)
                             .c_str());
        else
            std::fprintf(stderr, "poltrax: %s\n",
                         TrEn("no display to open the window on; poltrax --render makes the "
                              "pictures without one (see --help)"));
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (startup_messages != nullptr)
        startup_messages->push_back({type, QByteArray(context.file), QByteArray(context.function),
                                     QByteArray(context.category), context.line, text});
}

}  // namespace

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
    // Qt's own texts (the file dialogs' titles, buttons and labels) in the language the
    // program's texts are shown in: Polish where they show their Polish source.
    std::string language = CurrentLanguage();
    if (language.empty()) language = "pl";
    if (qt_texts_.load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texts_);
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
    status_height_ = 0;
    status_grown_ = false;
    status_line_ = StatusLine{};
    mark_ = ClientMark{};
    // Escape is the program's, wherever the focus is in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
    QObject::connect(escape, &QShortcut::activated, window_, [this] {
        if (main_ != nullptr) PostMessage(main_, WM_KEYDOWN, VK_ESCAPE, 0);
    });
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
    first_outer_ = window_->size();
    first_client_ = client_->size();
    zoom_ = 1;
    client_->zoom = 1;
    if (const int zoom = StartingZoom(ReadZoomSetting()); zoom > 1) {
        const QSize grow = first_client_ * (zoom - 1);
        zoom_ = zoom;
        client_->zoom = zoom;
        window_->resize(window_->size() + grow);
        window_->layout()->activate();
    }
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
        // Qt shows the first shortcut after the text, in the menu's column for keys.
        if (item.shortcuts != nullptr)
            action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(item.shortcuts),
                                                              QKeySequence::PortableText));
        const int command = item.command;
        QObject::connect(action, &QAction::triggered, action, [this, command] {
            if (main_ != nullptr) PostMessage(main_, WM_COMMAND, static_cast<WPARAM>(command), 0);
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
    for (int delay : {100, 300, 1000}) QTimer::singleShot(delay, window_, [this] { FitFrame(); });
    // No frame by then: no window manager, and the window is all there is of it.
    QTimer::singleShot(1000, window_, [this] {
        if (!frame_fitted_) GrowByStatusLine();
    });
}

void QtHost::FitFrame() {
    if (frame_fitted_ || window_ == nullptr || !window_->isVisible()) return;
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    const int extra_width = frame.width() - inner.width();
    const int extra_height = frame.height() - inner.height();
    if (extra_width <= 0 && extra_height <= 0) return;
    frame_fitted_ = true;
    status_grown_ = status_height_ > 0;
    // The size the program asked for is the whole window, frame and title bar included.
    int width = outer_.right - outer_.left - extra_width;
    // The status line is added below the client area the size makes.
    int height = outer_.bottom - outer_.top - extra_height + status_height_;
    if (zoom_ > 1 && client_ != nullptr) {
        // Enlarged, the client area grows by its size at 1x times the zoom less one; the menu
        // bar and the status line stay as they are.
        const int client_width = width - (window_->width() - client_->width());
        const int client_height = height - (window_->height() - client_->height());
        width += client_width * (zoom_ - 1);
        height += client_height * (zoom_ - 1);
    }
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
    return RECT{0, 0, client_->width() / zoom_, client_->height() / zoom_};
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
    const QRect changed_rect =
        Zoomed(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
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

void QtHost::Mouse(UINT message, QPoint at, WPARAM keys) {
    if (main_ != nullptr) PostMessage(main_, message, keys, MAKELPARAM(at.x(), at.y()));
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

}  // namespace qt_detail

std::unique_ptr<Host> MakeQtHost(int& argc, char** argv) {
    return std::make_unique<qt_detail::QtHost>(argc, argv);
}
