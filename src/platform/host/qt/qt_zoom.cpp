// The enlarged client area for a projector: whole pixels, the program's coordinates unchanged,
// the choice kept in a small settings file for the next start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#include "base/i18n.h"
#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

namespace {

// Long enough for a window manager to give a window its new size.
constexpr int kZoomSettleMs = 1000;

// One line on standard error, in the terminal's language as the command line's are.
void Warn(const std::string& text) {
    std::fprintf(stderr, "poltrax: %s\n", text.c_str());
    std::fflush(stderr);
}

std::string Local(const QString& text) { return text.toStdString(); }

}  // namespace

QString SettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/poltrax/settings");
}

int ReadZoomSetting() {
    const QString path = SettingsPath();
    QFile file(path);
    // A missing file is the ordinary case before any zoom has been kept, so it gives 1 without a
    // warning; the other ways of falling back to 1 below each print one.
    if (!file.exists()) return 1;
    if (!file.open(QIODevice::ReadOnly)) {
        Warn(Fill(TrEn("ignoring the settings in %1: %2"), Local(path), Local(file.errorString())));
        return 1;
    }
    // A settings file is a few lines; anything much longer is not one.
    const QByteArray text = file.read(64 * 1024);
    // The read stops at 65536 bytes. Bytes left over mean the text was cut, perhaps in the middle
    // of a line, so none of it is parsed.
    if (!file.atEnd()) {
        Warn(Fill(TrEn("ignoring the settings in %1: it is too long for a settings file"),
                  Local(path)));
        return 1;
    }
    int zoom = 1;
    int number = 0;
    // The last zoom line wins, but a bad line discards what was read before it: "zoom=2" then
    // "zoom=3" gives 3, while "zoom=2" then "abc" gives 1.
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype equals = line.indexOf('=');
        // indexOf gives -1 without an equals sign and 0 when the key is empty; both are refused.
        if (equals <= 0) {
            Warn(Fill(TrEn("ignoring the settings in %1: line %2 is not key=value"), Local(path),
                      number));
            return 1;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key != "zoom") continue;  // a later version's: not ours to judge
        bool ok = false;
        const int asked = value.toInt(&ok);
        if (!ok || asked < 1 || asked > kMaxZoom) {
            Warn(Fill(TrEn("ignoring the settings in %1: line %2: the zoom is 1, 2 or 3"),
                      Local(path), number));
            return 1;
        }
        zoom = asked;
    }
    return zoom;
}

void WriteZoomSetting(int zoom) {
    const QString path = SettingsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Warn(Fill(TrEn("cannot keep the zoom in %1: its folder cannot be made"), Local(path)));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the settings only on commit, so a failed
    // write leaves the earlier ones as they were.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral("zoom=%1\n").arg(zoom).toUtf8()) < 0 || !file.commit())
        Warn(Fill(TrEn("cannot keep the zoom in %1: %2"), Local(path), Local(file.errorString())));
}

int QtHost::LargestFittingZoom() const {
    const QScreen* screen = window_ != nullptr && window_->screen() != nullptr
                                ? window_->screen()
                                : QGuiApplication::primaryScreen();
    if (screen == nullptr || first_outer_.isEmpty()) return 1;
    const QSize room = screen->availableGeometry().size();
    for (int zoom = kMaxZoom; zoom > 1; --zoom) {
        // Only the client part is multiplied; the frame and whatever else surrounds it count once.
        // With an outer size of 640x480 and a client of 632x434, zoom 2 needs 1272x914 and zoom 3
        // needs 1904x1348, so a room of 1920x1040 gives 2.
        const QSize first = first_outer_ + first_client_ * (zoom - 1);
        if (first.width() <= room.width() && first.height() <= room.height()) return zoom;
    }
    return 1;
}

int QtHost::StartingZoom(int asked) const {
    return std::min(std::clamp(asked, 1, kMaxZoom), LargestFittingZoom());
}

void QtHost::set_zoom(int factor) {
    factor = std::min(std::clamp(factor, 1, kMaxZoom), LargestFittingZoom());
    if (factor == zoom_) return;
    ApplyZoom(factor);
    // The limited factor is kept, not the one asked for; an unchanged factor has returned above
    // and writes nothing.
    WriteZoomSetting(factor);
}

void QtHost::ClientWidgetResized(QSize size) {
    // While a zoom's resize is under way, sizes other than the target are swallowed, so the
    // program does not hear of passing ones. Reaching the target ends the wait here; otherwise the
    // timer in ApplyZoom does.
    if (zoom_target_.isValid()) {
        if (size != zoom_target_) return;
        zoom_target_ = QSize();
        if (zoom_settle_ != nullptr) zoom_settle_->stop();
    }
    // Whole client pixels only: at zoom 2 a width of 1265 is reported as 632.
    ClientResized(size.width() / zoom_, size.height() / zoom_);
}

void QtHost::ApplyZoom(int factor) {
    if (client_ == nullptr || window_ == nullptr) {
        zoom_ = factor;
        return;
    }
    // The size in the program's coordinates has to be worked out with the old factor, before zoom_
    // is overwritten.
    const QSize client(client_->width() / zoom_, client_->height() / zoom_);
    zoom_ = factor;
    client_->zoom = factor;
    for (auto& bar : bars_)
        if (bar->widget != nullptr) bar->widget->setGeometry(Zoomed(bar->geometry));
    client_->update();

    const QSize wanted = client * factor;
    const bool sized_by_desktop =
        (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (sized_by_desktop || wanted == client_->size()) {
        // The window keeps its size: the client area has another one in client coordinates.
        ClientWidgetResized(client_->size());
        return;
    }
    // The window changes by as much as the client area must, which leaves room for everything
    // around it.
    QSize size = window_->size() + (wanted - client_->size());
    QRect frame = window_->frameGeometry();
    const QSize frame_extra = frame.size() - window_->size();
    if (const QScreen* screen = window_->screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size() - frame_extra);
        // Grown, the window stays on the screen.
        frame.setSize(size + frame_extra);
        if (frame.right() > room.right()) frame.moveRight(room.right());
        if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
        // Left and top are corrected last, so they win over right and bottom if the edges
        // conflict.
        if (frame.left() < room.left()) frame.moveLeft(room.left());
        if (frame.top() < room.top()) frame.moveTop(room.top());
    }
    // The target follows the size after the screen's limit, not the wanted one: a client growing
    // from 632 to 1264 in a window held 100 pixels short waits for 1164.
    zoom_target_ = client_->size() + (size - window_->size());
    if (zoom_settle_ == nullptr) {
        zoom_settle_ = new QTimer(window_);
        zoom_settle_->setSingleShot(true);
        // A window manager may refuse or alter the size, and then the target never arrives.
        // Clearing it first lets ClientWidgetResized accept whatever size the client area has now.
        QObject::connect(zoom_settle_, &QTimer::timeout, window_, [this] {
            zoom_target_ = QSize();
            if (client_ != nullptr) ClientWidgetResized(client_->size());
        });
    }
    // The target and the timer are set before the resize, which may report the new size at once.
    // Starting a running timer begins its time anew, so a second zoom gets the full wait.
    zoom_settle_->start(kZoomSettleMs);
    if (frame.topLeft() != window_->frameGeometry().topLeft()) window_->move(frame.topLeft());
    window_->resize(size);
}

}  // namespace qt_detail
