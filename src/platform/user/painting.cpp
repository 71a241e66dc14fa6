// The client surface: invalidation, painting, window contexts and new sizes from the host.

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/user/host.h"
#include "platform/user/window_object.h"

using namespace user_detail;

namespace {

// Every context handed out for a window, with the surface it draws into. The surface is shared
// so that a resize in the middle of a drawing cannot free it under the context.
struct WindowContext {
    HWND hwnd = nullptr;
    std::shared_ptr<BitmapObject> surface;
};

std::unordered_map<HDC, WindowContext>& Contexts() {
    static std::unordered_map<HDC, WindowContext> contexts;
    return contexts;
}

RECT ClientBounds(const WindowObject* w) { return RECT{0, 0, w->client_width, w->client_height}; }

void Fill(BitmapObject& surface, const RECT& area, COLORREF color) {
    RECT r = Intersect(area, RECT{0, 0, surface.width, surface.height});
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(surface.row(y) + r.left, surface.row(y) + r.right, color);
}

HDC MakeContext(HWND hwnd, const std::shared_ptr<BitmapObject>& surface) {
    HDC hdc = CreateSurfaceDC(surface.get());
    if (hdc) Contexts()[hdc] = WindowContext{hwnd, surface};
    return hdc;
}

// Shows what a released context changed, unless its surface is no longer the window's.
void PresentIfCurrent(const WindowContext& context, const RECT& changed) {
    WindowObject* w = Find(context.hwnd);
    if (!w || !w->surface || w->surface != context.surface) return;
    RECT r = Intersect(changed, RECT{0, 0, w->surface->width, w->surface->height});
    if (!Empty(r)) CurrentHost().present(*w->surface, r);
}

}  // namespace

namespace user_detail {

COLORREF BackgroundColor(const WNDCLASS& window_class, bool* has_background) {
    auto value = reinterpret_cast<std::uintptr_t>(window_class.hbrBackground);
    *has_background = value != 0;
    if (value == 0) return 0;
    // Small values are system colour indices + 1, never addresses of brushes.
    if (value <= 64) return GetSysColor(static_cast<int>(value) - 1);
    const BrushObject* brush = window_class.hbrBackground;
    if (brush->hollow) {
        *has_background = false;
        return 0;
    }
    return brush->color;
}

std::shared_ptr<BitmapObject> NewClientSurface(const WNDCLASS& window_class, int width,
                                               int height) {
    auto surface = std::make_shared<BitmapObject>();
    surface->width = width;
    surface->height = height;
    bool has_background = false;
    COLORREF background = BackgroundColor(window_class, &has_background);
    surface->bits.assign(static_cast<std::size_t>(width) * height,
                         has_background ? background : GetSysColor(COLOR_WINDOW));
    return surface;
}

}  // namespace user_detail

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowObject* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ClientBounds(w);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowObject* w = Find(hwnd);
    if (!w) return FALSE;
    if (!w->top_level()) return TRUE;  // controls are the host's to draw
    RECT area = rect ? Intersect(*rect, ClientBounds(w)) : ClientBounds(w);
    if (Empty(area)) return TRUE;
    AddToRegion(w->update, area);
    if (erase) w->erase_pending = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowObject* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect)
        SubtractFromRegion(w->update, *rect);
    else
        w->update.clear();
    if (w->update.empty()) w->erase_pending = false;
    return TRUE;
}

void UpdateWindow(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    if (!w || !w->top_level() || !w->visible || w->update.empty()) return;
    MSG paint{hwnd, WM_PAINT, 0, 0};
    DispatchMessage(&paint);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowObject* w = Find(hwnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    w->paint_begun = true;
    if (!w->top_level() || !w->surface) {
        paint->hdc = MakeContext(hwnd, nullptr);
        return paint->hdc;
    }
    HDC hdc = MakeContext(hwnd, w->surface);
    if (!hdc) return nullptr;
    // Painting reaches only the area that was invalidated.
    hdc->visible_limited = true;
    hdc->visible = w->update;
    hdc->clipped = true;
    hdc->clip = w->update;
    if (w->erase_pending) {
        bool has_background = false;
        COLORREF background = BackgroundColor(w->window_class, &has_background);
        if (has_background) {
            for (const RECT& r : w->update) Fill(*w->surface, r, background);
        } else {
            paint->fErase = TRUE;  // nothing erased it: the window must
        }
    }
    paint->hdc = hdc;
    paint->rcPaint = RegionBounds(w->update);
    w->update.clear();
    w->erase_pending = false;
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    auto it = Contexts().find(paint->hdc);
    if (it == Contexts().end()) return FALSE;
    WindowContext context = std::move(it->second);
    Contexts().erase(it);
    RECT shown = paint->rcPaint;
    // Painting is clipped to the invalid area, so what the context touched lies inside it; the
    // bounds are taken together anyway, should a painting have removed its clip.
    if (paint->hdc->any_touched) {
        const RECT& t = paint->hdc->touched;
        if (Empty(shown)) {
            shown = t;
        } else if (!Empty(t)) {
            shown = RECT{std::min(shown.left, t.left), std::min(shown.top, t.top),
                         std::max(shown.right, t.right), std::max(shown.bottom, t.bottom)};
        }
    }
    DeleteDC(paint->hdc);
    if (!Empty(shown)) PresentIfCurrent(context, shown);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    // Without a window (or for a control) the context is a valid one that draws nothing.
    if (!w || !w->top_level()) return MakeContext(w, nullptr);
    return MakeContext(hwnd, w->surface);
}

int ReleaseDC(HWND, HDC hdc) {
    auto it = Contexts().find(hdc);
    if (it == Contexts().end()) return 0;
    WindowContext context = std::move(it->second);
    Contexts().erase(it);
    bool any = hdc->any_touched;
    RECT touched = hdc->touched;
    DeleteDC(hdc);
    if (any) PresentIfCurrent(context, touched);
    return 1;
}

void HostClientResized(HWND hwnd, int width, int height) {
    WindowObject* w = Find(hwnd);
    if (!w || !w->top_level()) return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (w->sized && w->surface && w->surface->width == width && w->surface->height == height)
        return;

    auto surface = NewClientSurface(w->window_class, width, height);
    // Until the repaint arrives the desktop shows the old picture where it still fits.
    if (w->surface) {
        int keep_w = std::min(width, w->surface->width);
        int keep_h = std::min(height, w->surface->height);
        for (int y = 0; y < keep_h; ++y)
            std::copy(w->surface->row(y), w->surface->row(y) + keep_w, surface->row(y));
    }
    int old_width = w->surface ? w->surface->width : 0;
    int old_height = w->surface ? w->surface->height : 0;
    bool whole = !w->sized || (width != old_width && (w->window_class.style & CS_HREDRAW)) ||
                 (height != old_height && (w->window_class.style & CS_VREDRAW));
    w->surface = std::move(surface);
    w->client_width = width;
    w->client_height = height;
    if (whole) {
        w->update.assign(1, ClientBounds(w));
    } else {
        // Without the redraw styles only the uncovered strips need painting.
        ValidateRect(hwnd, nullptr);
        AddToRegion(w->update, RECT{old_width, 0, width, height});
        AddToRegion(w->update, RECT{0, old_height, std::min(width, old_width), height});
    }
    w->erase_pending = !w->update.empty();
    w->sized = true;
    PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

const BitmapObject* HostSurface(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    return w ? w->surface.get() : nullptr;
}
