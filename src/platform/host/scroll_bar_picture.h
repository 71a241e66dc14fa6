#pragma once
// The scroll bars in the desktop's light style, drawn flat into a picture of the client area:
// a trough with a line along the view, an arrow button at each end and the thumb between
// them, sized as the desktop sizes it (the page step's share of the track, at least as long as
// the bar is thick). A bar with nothing to scroll has grey arrows and no thumb. Hosts that draw
// their bars themselves (the command line's window picture, the browser) draw them so.

#include "platform/user/user.h"

struct ScrollBarLook {
    RECT place{};
    bool horizontal = false;
    int low = 0;
    int high = 0;
    int position = 0;
    int page_step = 0;
};

// Where a bar's parts lie along it, from its start: the arrows are `thickness` long at each
// end; the thumb starts at thumb_start (thumb_length 0: none).
struct ScrollBarParts {
    int length = 0;
    int thickness = 0;
    bool enabled = false;
    int thumb_start = 0;
    int thumb_length = 0;
};

ScrollBarParts ScrollBarLayout(const ScrollBarLook& bar);
void DrawScrollBarPicture(BitmapObject& picture, const ScrollBarLook& bar);
