// The main window's widgets: the frame with its close box, and the client area, which shows
// the surface and turns the pointer's actions over it into the program's mouse messages.

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

// ---------------------------------------------------------------------------------------------
// Widgets

void ClientWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    if (shown.isNull()) {
        painter.fillRect(area, Qt::white);
        return;
    }
    if (zoom == 1) {
        painter.drawImage(area.topLeft(), shown, area);
    } else {
        // The client pixels the area covers, each drawn as a square of whole pixels.
        const int left = area.left() / zoom, top = area.top() / zoom;
        const int right = (area.right() + zoom) / zoom, bottom = (area.bottom() + zoom) / zoom;
        const QRect source = QRect(left, top, right - left, bottom - top) & shown.rect();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (!source.isEmpty())
            painter.drawImage(QRect(source.x() * zoom, source.y() * zoom, source.width() * zoom,
                                    source.height() * zoom),
                              shown, source);
    }
    // Where the window is larger than what was last presented (a resize not yet painted by the
    // program) show white rather than stale screen contents.
    const QRegion outside =
        QRegion(area) - QRegion(0, 0, shown.width() * zoom, shown.height() * zoom);
    for (const QRect& r : outside) painter.fillRect(r, Qt::white);
    if (zoom == 1) {
        host_.PaintMark(painter, area);
    } else {
        // The mark is drawn over the client area in its coordinates, enlarged with it.
        painter.scale(zoom, zoom);
        host_.PaintMark(painter, QRect(QPoint(area.left() / zoom, area.top() / zoom),
                                       QPoint(area.right() / zoom, area.bottom() / zoom)));
    }
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    host_.ClientWidgetResized(size());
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
    host_.Mouse(message, QPoint(at.x() / zoom, at.y() / zoom), KeysOf(event));
}

WPARAM ClientWidget::KeysOf(const QMouseEvent* event) {
    WPARAM keys = 0;
    // Qt counts the pressed button as held during its press, and no longer at its release,
    // as the desktop's mouse messages do.
    if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held Qt keeps sending moves from outside the widget; the program only
    // ever hears of moves over its client area. Moves over a scroll bar belong to the bar, as
    // any control's own mouse messages do, even where Qt passes them on to the parent.
    const QPoint at = event->position().toPoint();
    if (!host_.Captured() && (!rect().contains(at) || childAt(at) != nullptr)) return;
    const QPoint client(at.x() / zoom, at.y() / zoom);
    // Enlarged, a pointer moves several times over one client pixel: the program hears of a
    // move when it reaches another one, as at 1x.
    if (zoom > 1 && client == last_move_) return;
    last_move_ = client;
    host_.Mouse(WM_MOUSEMOVE, client, KeysOf(event));
}

void ClientWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    host_.Mouse(WM_MOUSELEAVE, QPoint(0, 0), 0);
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
    if (host_.Wheel(event))
        event->accept();
    else
        event->ignore();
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
        case QEvent::WindowStateChange: host_.FitFrame(); break;
        default: break;
    }
    return handled;
}

}  // namespace qt_detail
