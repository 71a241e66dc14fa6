// Contexts and the objects selected into them: pens, brushes, fonts, bitmaps, palettes and
// the stock objects, with the bookkeeping that keeps a selected object from being deleted.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "raster.h"
#include "vector_device.h"

using namespace gdi_detail;

namespace {

// Built on the first call and shared by every context from then on. The index is the position in
// this array, 0 to 2 and not checked; GetStockObject translates the public pen constants into it.
PenObject* stock_pen(int index) {
    static PenObject* pens = [] {
        static PenObject p[3];
        // The stock flag makes DeleteObject refuse these pens. They live in static storage, so
        // they must reach neither delete nor the shelf.
        for (auto& pen : p) pen.stock = true;
        p[0].color = 0xFFFFFF;  // WHITE_PEN
        p[1].color = 0;         // BLACK_PEN
        p[2].style = PS_NULL;   // NULL_PEN
        return p;
    }();
    return &pens[index];
}

// Unlike the pens, the index comes straight from GetStockObject's brush constant, so the order of
// the array has to match those constants.
BrushObject* stock_brush(int index) {
    static BrushObject* brushes = [] {
        static BrushObject b[6];
        const COLORREF colors[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                    RGB(64, 64, 64), RGB(0, 0, 0)};
        for (int i = 0; i < 6; ++i) {
            b[i].stock = true;
            // The sixth brush has no entry in colors; it is marked hollow below instead.
            if (i < 5) b[i].color = colors[i];
        }
        b[5].hollow = true;  // NULL_BRUSH
        return b;
    }();
    return &brushes[index];
}

FontObject* stock_font() {
    static FontObject* font = [] {
        static FontObject f;
        f.stock = true;
        f.height = 16;
        f.weight = FW_BOLD;
        f.pitch_and_family = 0x22;  // variable pitch, sans family
        std::strcpy(f.face_name, "System");
        make_font_face(&f);
        return &f;
    }();
    return font;
}

// The palette every fresh context holds: the twenty static colours of a 256-colour display.
// On our 24-bit surfaces it maps nothing, but a picture's palette selected into a context can
// always be selected out again by putting this one back.
PaletteObject* stock_palette() {
    static PaletteObject* palette = [] {
        static PaletteObject p;
        p.stock = true;
        static const BYTE colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
        };
        for (const auto& c : colours) p.entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        return &p;
    }();
    return palette;
}

// selected_in counts the context slots that hold an object, and DeleteObject refuses while it is
// above zero. Each select_in needs one matching select_out, or the object can never be deleted, or
// is deleted while in use.
void select_in(GdiObject* o) {
    if (o) ++o->selected_in;
}
void select_out(GdiObject* o) {
    if (o && o->selected_in > 0) --o->selected_in;
}

// For a fresh context only: the slots are overwritten without select_out, so a second call would
// leave the earlier objects counted for good. The indices pick the black pen and the white brush.
void set_defaults(DeviceContext* dc) {
    dc->pen = stock_pen(1);
    dc->brush = stock_brush(0);
    dc->font = stock_font();
    dc->palette = stock_palette();
    select_in(dc->pen);
    select_in(dc->brush);
    select_in(dc->font);
    select_in(dc->palette);
}

int region_kind(const std::vector<RECT>& rects) {
    if (rects.empty()) return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the corners in either order: (10, 20, 4, 8) becomes (4, 8, 10, 20). A rectangle without
// width or height stays empty, and callers test for that.
RECT normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

}  // namespace

namespace gdi_detail {

BitmapObject* allocate_bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // The product is taken in 64 bits. In 32 bits, 65536 by 65536 would overflow, and a wrapped
    // result of 0 would pass this limit.
    if (static_cast<std::int64_t>(width) * height > kMaxBitmapPixels) return nullptr;
    auto* b = new (std::nothrow) BitmapObject;
    if (!b) return nullptr;
    // The nothrow new covers only the object itself; the pixel vector can still throw, and that
    // becomes a null return here. Width and height are set once the zeroed pixels exist.
    try {
        b->bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (...) {
        delete b;
        return nullptr;
    }
    b->width = width;
    b->height = height;
    return b;
}

}  // namespace gdi_detail

// ---------------------------------------------------------------------------------------------
// Contexts and bitmaps

HDC CreateCompatibleDC(HDC) {
    auto* dc = new (std::nothrow) DeviceContext;
    if (!dc) return nullptr;
    // The one-pixel bitmap gives a memory context a surface to draw on before the program selects
    // its own.
    BitmapObject* own = allocate_bitmap(1, 1);
    if (!own) {
        delete dc;
        return nullptr;
    }
    own->stock = true;  // nobody but the context may delete it
    // Counts this context's own hold, which select_in would otherwise do. The matching select_out
    // comes when another bitmap is selected or in DeleteDC.
    own->selected_in = 1;
    dc->memory = true;
    dc->own_bitmap = own;
    dc->bitmap = own;
    dc->surface = own;
    set_defaults(dc);
    return dc;
}

// The surface is borrowed: it is not counted in selected_in and not recorded as own_bitmap, so the
// caller keeps ownership and must keep it alive as long as the context.
HDC CreateSurfaceDC(BitmapObject* surface) {
    auto* dc = new (std::nothrow) DeviceContext;
    if (!dc) return nullptr;
    dc->surface = surface;
    set_defaults(dc);
    return dc;
}

BOOL DeleteDC(HDC hdc) {
    if (!hdc) return FALSE;
    // The counts are released before own_bitmap is examined, since that test relies on them. If
    // the context still holds its own bitmap, the count goes from 1 to 0 here and the bitmap is
    // deleted below; if another context has selected it, the count stays at 1.
    select_out(hdc->pen);
    select_out(hdc->brush);
    select_out(hdc->font);
    select_out(hdc->palette);
    select_out(hdc->bitmap);
    GdiStopRecording(hdc);
    if (BitmapObject* own = hdc->own_bitmap) {
        if (own->selected_in == 0) {
            delete own;
        } else {
            own->stock = false;  // another context holds it now; it becomes an ordinary bitmap
        }
    }
    delete hdc;
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Sizes below one are raised to one, so a request for 0 by 0 yields a single pixel. A bitmap
    // over the pixel limit still gives null.
    return allocate_bitmap(std::max(width, 1), std::max(height, 1));
}

// ---------------------------------------------------------------------------------------------
// Objects

namespace {

// Pens and brushes are made and deleted by the dozen for every value a readout shows; a few of
// those deleted are kept, made anew in place, for the next ones, which spares the allocator.
// The shelves are constant-initialised and need no destruction, so they stay usable however
// late an object is deleted.
template <class T>
class Shelf {
public:
    // Takes the object kept last. The lock covers only the array and the count; construction and
    // allocation happen after it is released, so other threads spin only briefly.
    T* take() {
        Lock();
        T* object = count_ > 0 ? items_[--count_] : nullptr;
        busy_.clear(std::memory_order_release);
        if (!object) return new (std::nothrow) T;
        // Kept objects are still constructed, so the old one is destroyed before a new one is
        // built in its storage. This brings back the default members, and no colour or style from
        // the earlier use survives.
        object->~T();
        return new (object) T;
    }
    // False when the shelf is full: the caller deletes the object.
    bool keep(T* object) {
        Lock();
        // With 16 objects held, the seventeenth is refused and stays the caller's. An accepted
        // object belongs to the shelf, and its old pointer may soon name a different pen or brush.
        const bool kept = count_ < kSize;
        if (kept) items_[count_++] = object;
        busy_.clear(std::memory_order_release);
        return kept;
    }

private:
    static constexpr int kSize = 16;
    void Lock() {
        // A spin lock. The acquire here pairs with the release in take and keep, so the next
        // holder sees the items and the count as the last one left them.
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
    }
    std::atomic_flag busy_;
    T* items_[kSize] = {};
    int count_ = 0;
};

constinit Shelf<PenObject> pen_shelf;
constinit Shelf<BrushObject> brush_shelf;

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
    auto* p = pen_shelf.take();
    if (!p) return nullptr;
    // Any style other than PS_NULL, dashed ones included, becomes a solid pen.
    p->style = (style == PS_NULL) ? PS_NULL : PS_SOLID;
    p->width = std::max(width, 1);
    p->color = color & kColorMask;
    return p;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = brush_shelf.take();
    if (!b) return nullptr;
    b->color = color & kColorMask;
    return b;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    auto* p = new (std::nothrow) PaletteObject;
    if (!p) return nullptr;
    try {
        // The entries are copied, so the caller may free the LOGPALETTE afterwards. It must really
        // hold palNumEntries entries behind its header.
        p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    } catch (...) {
        delete p;
        return nullptr;
    }
    return p;
}

HGDIOBJ GetStockObject(int index) {
    switch (index) {
        case WHITE_BRUSH:
        case LTGRAY_BRUSH:
        case GRAY_BRUSH:
        case DKGRAY_BRUSH:
        case BLACK_BRUSH:
        case NULL_BRUSH: return stock_brush(index);
        case WHITE_PEN: return stock_pen(0);
        case BLACK_PEN: return stock_pen(1);
        case NULL_PEN: return stock_pen(2);
        case SYSTEM_FONT: return stock_font();
        case DEFAULT_PALETTE: return stock_palette();
        default: return nullptr;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    if (!hdc || !object) return nullptr;
    auto swap_in = [&](auto*& slot, auto* incoming) -> HGDIOBJ {
        auto* previous = slot;
        // Releasing before counting again keeps reselection neutral: an object already in the slot
        // with a count of 1 goes to 0 and back to 1.
        select_out(previous);
        slot = incoming;
        select_in(incoming);
        return previous;
    };
    switch (object->kind) {
        case GdiKind::Pen: return swap_in(hdc->pen, static_cast<HPEN>(object));
        case GdiKind::Brush: return swap_in(hdc->brush, static_cast<HBRUSH>(object));
        case GdiKind::Font: return swap_in(hdc->font, static_cast<HFONT>(object));
        case GdiKind::Bitmap: {
            auto* bitmap = static_cast<HBITMAP>(object);
            if (!hdc->memory) return nullptr;
            // Tested before the count, because the bitmap this context already holds has a count
            // above zero and would be refused by the next test.
            if (bitmap == hdc->bitmap) return bitmap;
            // A bitmap is the surface of one memory context at a time.
            if (bitmap->selected_in > 0) return nullptr;
            HGDIOBJ previous = swap_in(hdc->bitmap, bitmap);
            // Drawing goes through surface, not the bitmap slot, so both must change together. A
            // recorder is restarted on the new bitmap as well.
            hdc->surface = bitmap;
            if (hdc->recorder) hdc->recorder->restart(bitmap);
            return previous;
        }
        // SelectClipRgn copies the rectangles, so the region is not counted as selected and may be
        // deleted straight away. The null returned here does not mean failure.
        case GdiKind::Region: SelectClipRgn(hdc, static_cast<HRGN>(object)); return nullptr;
        case GdiKind::Palette: return nullptr;  // palettes go through SelectPalette
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    // Stock and selected objects are turned away before the shelves are tried; otherwise a later
    // CreatePen could rebuild a pen that a context still uses.
    if (!object || object->stock || object->selected_in > 0) return FALSE;
    if (object->kind == GdiKind::Pen && pen_shelf.keep(static_cast<PenObject*>(object)))
        return TRUE;
    if (object->kind == GdiKind::Brush && brush_shelf.keep(static_cast<BrushObject*>(object)))
        return TRUE;
    delete object;
    return TRUE;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    if (!hdc || !palette) return nullptr;
    HPALETTE previous = hdc->palette;
    select_out(previous);
    hdc->palette = palette;
    select_in(palette);
    return previous;
}

// Every surface holds 24-bit colour, so realising maps nothing; the count keeps the contract.
UINT RealizePalette(HDC hdc) {
    if (!hdc || !hdc->palette) return 0;
    return static_cast<UINT>(hdc->palette->entries.size());
}

// ---------------------------------------------------------------------------------------------
// State

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    if (!hdc) return kInvalidColor;
    COLORREF previous = hdc->text_color;
    // Stored masked, so the next call returns the masked colour rather than the exact bits passed
    // in.
    hdc->text_color = color & kColorMask;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    if (!hdc) return kInvalidColor;
    COLORREF previous = hdc->bk_color;
    hdc->bk_color = color & kColorMask;
    return previous;
}

int SetBkMode(HDC hdc, int mode) {
    // Zero reports a refused mode, and the current one then stays in force.
    if (!hdc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = hdc->bk_mode;
    hdc->bk_mode = mode;
    return previous;
}

int SetROP2(HDC hdc, int mode) {
    if (!hdc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int previous = hdc->rop2;
    hdc->rop2 = mode;
    return previous;
}

int GetROP2(HDC hdc) { return hdc ? hdc->rop2 : 0; }

int SetStretchBltMode(HDC hdc, int mode) {
    if (!hdc || mode < BLACKONWHITE || mode > 4) return 0;
    int previous = hdc->stretch_mode;
    hdc->stretch_mode = mode;
    return previous;
}

// ---------------------------------------------------------------------------------------------
// Clipping

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc) return ERROR;
    const RECT cut = normalised(left, top, right, bottom);
    // An unclipped context has no rectangles to cut, so it first gets its whole surface as one. On
    // a 100 by 80 surface, a cut of (90, 70, 120, 90) leaves (90, 70, 100, 80).
    if (!hdc->clipped) {
        hdc->clip.clear();
        RECT whole{0, 0, hdc->surface ? hdc->surface->width : 0,
                   hdc->surface ? hdc->surface->height : 0};
        hdc->clip.push_back(whole);
        hdc->clipped = true;
    }
    std::vector<RECT> kept;
    kept.reserve(hdc->clip.size());
    for (const RECT& r : hdc->clip) {
        RECT q{std::max(r.left, cut.left), std::max(r.top, cut.top), std::min(r.right, cut.right),
               std::min(r.bottom, cut.bottom)};
        // Right and bottom are exclusive, so rectangles that merely touch leave nothing. If none
        // remain, the list is empty while clipped stays true, which means nothing is visible, not
        // that everything is.
        if (q.left < q.right && q.top < q.bottom) kept.push_back(q);
    }
    hdc->clip = std::move(kept);
    return region_kind(hdc->clip);
}

int SelectClipRgn(HDC hdc, HRGN region) {
    if (!hdc) return ERROR;
    if (!region) {
        // Removing the program's clip leaves the window layer's limit in force.
        hdc->clipped = hdc->visible_limited;
        hdc->clip = hdc->visible_limited ? hdc->visible : std::vector<RECT>{};
        return hdc->visible_limited ? region_kind(hdc->clip) : SIMPLEREGION;
    }
    // The region replaces the earlier clip instead of narrowing it; only the window layer's
    // visible rectangles still limit it.
    hdc->clip.clear();
    for (const RECT& r : region->rects) {
        RECT q = normalised(r.left, r.top, r.right, r.bottom);
        if (q.left >= q.right || q.top >= q.bottom) continue;
        if (!hdc->visible_limited) {
            hdc->clip.push_back(q);
            continue;
        }
        // Each region rectangle is cut against each visible one, so two against three can leave up
        // to six pieces.
        for (const RECT& v : hdc->visible) {
            RECT both{std::max(q.left, v.left), std::max(q.top, v.top), std::min(q.right, v.right),
                      std::min(q.bottom, v.bottom)};
            if (both.left < both.right && both.top < both.bottom) hdc->clip.push_back(both);
        }
    }
    // Set even when no piece is left, so that a region wholly outside the visible area hides all
    // drawing.
    hdc->clipped = true;
    return region_kind(hdc->clip);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new (std::nothrow) RegionObject;
    if (!r) return nullptr;
    RECT q = normalised(left, top, right, bottom);
    // An empty rectangle gives a valid region without rectangles. Selecting it as the clip yields
    // NULLREGION, unlike a null handle, which removes the program's clip.
    if (q.left < q.right && q.top < q.bottom) r->rects.push_back(q);
    return r;
}
