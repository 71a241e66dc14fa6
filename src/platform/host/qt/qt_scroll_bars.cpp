// The native scroll bars: made, placed and ranged by the program; the user's actions on them
// posted as the bars' scroll messages.

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

// ---------------------------------------------------------------------------------------------
// Scroll bars

HostScrollBar* QtHost::create_scroll_bar(HWND bar, bool horizontal) {
    auto made = std::make_unique<QtScrollBar>();
    made->window = bar;
    made->horizontal = horizontal;
    if (client_ != nullptr) MakeScrollBarWidget(*made);
    bars_.push_back(std::move(made));
    return bars_.back().get();
}

void QtHost::MakeScrollBarWidget(QtScrollBar& bar) {
    if (bar.widget != nullptr) return;
    auto* widget = new QScrollBar(bar.horizontal ? Qt::Horizontal : Qt::Vertical, client_);
    // The view moves once, when a drag ends.
    widget->setTracking(false);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setCursor(Qt::ArrowCursor);
    // Its own menu would move the thumb behind the program's back.
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    widget->installEventFilter(&scroll_end_filter_);
    QtScrollBar* state = &bar;
    QObject::connect(widget, &QAbstractSlider::actionTriggered, widget,
                     [this, state](int action) { ScrollAction(*state, action); });
    bar.widget = widget;
    set_scroll_bar(&bar, bar.low, bar.high, bar.position, bar.line_step, bar.page_step);
    widget->setGeometry(Zoomed(bar.geometry));
    widget->show();
}

void QtHost::ScrollAction(QtScrollBar& bar, int action) {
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
    QtScrollBar* bar = nullptr;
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

void QtHost::move_scroll_bar(HostScrollBar* handle, int x, int y, int width, int height) {
    auto* bar = static_cast<QtScrollBar*>(handle);
    if (bar == nullptr) return;
    bar->geometry = QRect(x, y, std::max(0, width), std::max(0, height));
    if (bar->widget != nullptr) {
        bar->widget->setGeometry(Zoomed(bar->geometry));
        bar->widget->show();
    }
}

void QtHost::set_scroll_bar(HostScrollBar* handle, int low, int high, int position, int line_step,
                            int page_step) {
    auto* bar = static_cast<QtScrollBar*>(handle);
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
    auto found =
        std::find_if(bars_.begin(), bars_.end(),
                     [bar](const std::unique_ptr<QtScrollBar>& b) { return b.get() == bar; });
    if (found == bars_.end()) return;
    delete (*found)->widget.data();
    bars_.erase(found);
}

int QtHost::scroll_bar_thickness() const {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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

}  // namespace qt_detail
