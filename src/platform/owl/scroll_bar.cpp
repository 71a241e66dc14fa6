// The scroll-bar control: it moves itself and tells its parent only when an action has ended.

#include <algorithm>
#include <cstdint>

#include "platform/owl/scroll_bar.h"

// Every change of range or position is stored in the object first, clamped, and then pushed to the
// host through ShowState, so the object's own numbers decide what the bar shows. Scroll messages
// enter at DispatchResponse, and ScrollAction turns them into DeltaPos or SetPosition calls. The
// parent hears nothing until SB_ENDSCROLL, when its response table is called directly with this
// bar's id as key.
TScrollBar::TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h,
                       BOOL is_horizontal, TApplication* module)
    : TWindow(parent, nullptr, module), is_horizontal_(is_horizontal != FALSE) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | (is_horizontal_ ? SBS_HORZ : SBS_VERT);
}

const char* TScrollBar::GetClassName() { return "SCROLLBAR"; }

void TScrollBar::SetupWindow() {
    TWindow::SetupWindow();
    // This replaces a range set before creation, so callers set their own range after the window
    // is made. A position of 150 stored earlier comes out as 100.
    SetRange(0, 100);
}

int TScrollBar::Clamp(int position) const {
    // std::clamp needs its low bound not above its high one. A range of 0..-20 is treated as 0..0,
    // which gives position 0.
    int high = std::max(low_, high_);
    return std::clamp(position, low_, high);
}

void TScrollBar::ShowState() {
    // Without a window the values are only stored; the SetRange call in SetupWindow shows them
    // later.
    if (HWindow)
        SetScrollBarState(HWindow, low_, std::max(low_, high_), position_, LineMagnitude,
                          PageMagnitude);
}

void TScrollBar::GetRange(int& low, int& high) const {
    low = low_;
    high = high_;
}

void TScrollBar::SetRange(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = Clamp(position_);
    ShowState();
}

int TScrollBar::GetPosition() const { return position_; }

void TScrollBar::SetPosition(int position) {
    position_ = Clamp(position);
    ShowState();
}

int TScrollBar::DeltaPos(int delta) {
    int before = position_;
    // In 64 bits, so that a step past the end of int's range still clamps.
    std::int64_t wanted = static_cast<std::int64_t>(position_) + delta;
    std::int64_t high = std::max(low_, high_);
    SetPosition(static_cast<int>(std::clamp<std::int64_t>(wanted, low_, high)));
    // At position 95 in 0..100 a delta of 10 stops at 100 and returns 5.
    return position_ - before;
}

void TScrollBar::ScrollAction(int code, int thumb_position) {
    switch (code) {
        case SB_LINEUP: DeltaPos(-LineMagnitude); break;
        case SB_LINEDOWN: DeltaPos(LineMagnitude); break;
        case SB_PAGEUP: DeltaPos(-PageMagnitude); break;
        case SB_PAGEDOWN: DeltaPos(PageMagnitude); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: SetPosition(thumb_position); break;
        case SB_TOP: SetPosition(low_); break;
        case SB_BOTTOM: SetPosition(high_); break;
        case SB_ENDSCROLL:
            if (Parent) {
                TMessage notification;
                notification.Receiver = HWindow;
                notification.Message = is_horizontal_ ? WM_HSCROLL : WM_VSCROLL;
                notification.WParam = SB_ENDSCROLL;
                // The parent's handler finds the final position in LParam, not in WParam as a
                // scroll code's companion.
                notification.LParam = position_;
                Parent->DispatchResponse(ResponseKey::Child(static_cast<UINT>(GetId())),
                                         notification);
            }
            break;
        default: break;
    }
}

bool TScrollBar::DispatchResponse(ResponseKey key, RTMessage msg) {
    if (key.kind == ResponseKey::Kind::Message &&
        (key.value == WM_HSCROLL || key.value == WM_VSCROLL)) {
        // The whole LParam is the thumb position; reading it through LP_Lo would cut it to 16
        // bits.
        ScrollAction(msg.WParam, static_cast<int>(msg.LParam));
        return true;
    }
    return TWindow::DispatchResponse(key, msg);
}
