#pragma once

#include "platform/owl/window.h"

// A scroll-bar control. It performs the line, page, thumb and top/bottom actions itself and
// passes only the end of a scroll action to its parent, as the notification of its id.
class TScrollBar : public TWindow {
public:
    TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL is_horizontal,
               TApplication* module = nullptr);

    int LineMagnitude = 1;
    int PageMagnitude = 10;

    void SetupWindow() override;  // the range becomes 0..100
    void GetRange(int& low, int& high) const;
    // Keeps the position inside the new range. A range whose high end lies below its low end
    // (a view larger than what it scrolls) holds the position at the low end.
    void SetRange(int low, int high);
    int GetPosition() const;
    void SetPosition(int position);  // clamped to the range
    // Moves the position by delta, clamped; returns the distance actually moved.
    int DeltaPos(int delta);

    // One scroll action (an SB_ code, with the thumb's position for SB_THUMBPOSITION and
    // SB_THUMBTRACK). SB_ENDSCROLL passes the message on to the parent as the notification of
    // this bar's id.
    void ScrollAction(int code, int thumb_position);

    bool DispatchResponse(ResponseKey key, RTMessage msg) override;
    bool Horizontal() const { return is_horizontal_; }

protected:
    const char* GetClassName() override;

private:
    int Clamp(int position) const;
    void ShowState();  // tells the host what the bar shows now

    bool is_horizontal_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};
