#pragma once
// The drawing interface the program is written against: device contexts, pens, brushes,
// fonts, bitmaps and palettes, and the primitives with their exact pixel rules. Everything is
// drawn by our own rasteriser into 24-bit RGB bitmaps held in memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "vector_picture.h"
#include "wintypes.h"

// ---------------------------------------------------------------------------------------------
// Objects. A handle is a pointer to the object; the kind tells SelectObject which slot it fills.

enum class GdiKind : std::uint8_t { Pen, Brush, Font, Bitmap, Palette, Region };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;   // stock objects are never deleted
    int selected_in = 0;  // number of contexts that have it selected; such an object stays
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = 0;  // PS_SOLID or PS_NULL
    int width = 1;
    COLORREF color = 0;  // already reduced to 24 bits
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    bool hollow = false;  // NULL_BRUSH fills nothing
    COLORREF color = 0;   // already reduced to 24 bits
};

class VectorRecorder;  // the recording device, private to the drawing code
struct FontFace;       // a rasteriser face at one pixel size, private to the font code

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    int height = 0;  // as requested: positive is the cell height, negative the em size
    int width = 0;
    int weight = 0;
    BYTE italic = 0;
    BYTE pitch_and_family = 0;
    char face_name[32] = {};
    std::shared_ptr<FontFace> face;  // made when the font is created; never null
};

// A 24-bit RGB bitmap. Pixels are COLORREF values (red in the low byte, top byte 0), row 0 at
// the top, width * height of them.
struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    int width = 0;
    int height = 0;
    std::vector<COLORREF> bits;
    COLORREF* row(int y) { return bits.data() + static_cast<std::size_t>(y) * width; }
    const COLORREF* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * width; }
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// A region is a union of rectangles; the window layer uses it for the area to be repainted.
struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    std::vector<RECT> rects;
};

using HGDIOBJ = GdiObject*;
using HPEN = PenObject*;
using HBRUSH = BrushObject*;
using HFONT = FontObject*;
using HBITMAP = BitmapObject*;
using HPALETTE = PaletteObject*;
using HRGN = RegionObject*;

// ---------------------------------------------------------------------------------------------
// Device contexts. The whole drawing state is this one plain struct.

struct DeviceContext {
    BitmapObject* surface = nullptr;  // what the primitives draw into; null draws nothing
    bool memory = false;              // a memory context: SelectObject of a bitmap sets surface
    HBITMAP bitmap = nullptr;         // the bitmap selected into a memory context
    HBITMAP own_bitmap = nullptr;     // the 1 x 1 bitmap a memory context is made with
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = 2;       // OPAQUE
    int rop2 = 13;         // R2_COPYPEN
    int stretch_mode = 1;  // BLACKONWHITE
    POINT current{};
    // Clip in surface coordinates. Without clip rectangles only the surface's bounds clip.
    bool clipped = false;
    std::vector<RECT> clip;  // a union of rectangles; empty with clipped set clips all
    // The part of the surface the window layer lets this context reach at all (the area being
    // painted); the program's own clip always lies inside it, and removing that clip falls back
    // to it. Not limited for memory contexts and window contexts from GetDC.
    bool visible_limited = false;
    std::vector<RECT> visible;
    // Where the primitives may have drawn since this was last reset, as one bounding rectangle
    // in surface coordinates; the window layer presents it when a context is released.
    RECT touched{};
    bool any_touched = false;
    // The recording device behind this context, or null: see GdiStartRecording.
    VectorRecorder* recorder = nullptr;
};

using HDC = DeviceContext*;

// ---------------------------------------------------------------------------------------------
// Constants

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr DWORD SRCCOPY = 0x00CC0020;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;

constexpr int ERROR = 0;  // region results
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// ---------------------------------------------------------------------------------------------
// Contexts and bitmaps

// A memory context with the defaults of a fresh context and a 1 x 1 bitmap selected. The
// reference context only tells what the new one is compatible with; it may be null.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC hdc);

// A context that draws into the given surface with the defaults of a fresh context; the window
// layer makes its window contexts with it. The surface stays the caller's.
HDC CreateSurfaceDC(BitmapObject* surface);

// A 24-bit bitmap, all black, width x height (at least 1 x 1).
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);

// A 24-bit bitmap from a packed device-independent bitmap of 1, 4, 8 or 24 bits per pixel,
// bottom row first, rows padded to 4 bytes, the colour table in info. With init CBM_INIT the
// pixels are taken from bits; otherwise the bitmap is black. Null for a header it cannot take.
HBITMAP CreateDIBitmap(HDC reference, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

// ---------------------------------------------------------------------------------------------
// Objects

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE char_set, BYTE output_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face_name);
HPALETTE CreatePalette(const LOGPALETTE* palette);
HGDIOBJ GetStockObject(int index);

// Selects a pen, brush, font or bitmap and returns the one it replaces (null on failure).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
inline HPEN SelectObject(HDC hdc, HPEN pen) {
    return static_cast<HPEN>(SelectObject(hdc, static_cast<HGDIOBJ>(pen)));
}
inline HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
    return static_cast<HBRUSH>(SelectObject(hdc, static_cast<HGDIOBJ>(brush)));
}
inline HFONT SelectObject(HDC hdc, HFONT font) {
    return static_cast<HFONT>(SelectObject(hdc, static_cast<HGDIOBJ>(font)));
}
inline HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    return static_cast<HBITMAP>(SelectObject(hdc, static_cast<HGDIOBJ>(bitmap)));
}

// Deletes an object that no context has selected; a selected or stock object stays (FALSE).
BOOL DeleteObject(HGDIOBJ object);

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background);
UINT RealizePalette(HDC hdc);

// ---------------------------------------------------------------------------------------------
// Primitives. Each clips to the surface and to the clip rectangles. Pen strokes and the brush
// fills of rectangles and ellipses go through the context's mix mode; SetPixel, text and block
// copies write their colours as they are.

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);  // 0xFFFFFFFF outside the surface or the clip
// Writes a block of colours as they are, exactly as SetPixel at each of its pixels would:
// colors[r * stride + c] to (x + c, y + r) for 0 <= c < width and 0 <= r < height. With at most
// one clip rectangle the block goes in row by row at once.
BOOL SetPixelBlock(HDC hdc, int x, int y, int width, int height, const COLORREF* colors,
                   int stride);

// Sets the current point; returns the previous one, x in the low word and y in the high word.
DWORD MoveTo(HDC hdc, int x, int y);
// Draws from the current point to (x, y) with the pen, leaving the end point out, and makes
// (x, y) the current point.
BOOL LineTo(HDC hdc, int x, int y);
// Draws from the current point through points[0] .. points[count - 1] with the pen, exactly as a
// LineTo to each point in turn would, and makes the last point the current point. Into a surface
// with the plain copy mix and no clip of the program's own, the steps of at most one pixel each
// way (a traced curve's) are written at once.
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);

// Both cover columns left..right-1 and rows top..bottom-1: outlined with the pen, filled with
// the brush.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);

// Writes count bytes of text (UTF-8) with its cell's top-left at (x, y).
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// Width and height of the text's cells in the selected font, width in the low word.
DWORD GetTextExtent(HDC hdc, const char* text, int count);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// With no region the clip is removed; with one the clip becomes a copy of it.
int SelectClipRgn(HDC hdc, HRGN region);
HRGN CreateRectRgn(int left, int top, int right, int bottom);

// Copies of a block; only source pixels inside the source surface are taken, and a
// destination pixel whose source lies outside keeps its value.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop);

// ---------------------------------------------------------------------------------------------
// Font lookup. Faces are found through fontconfig unless the lookup is switched off (also by
// POLTRAX_NO_FONTCONFIG=1 in the environment); without it, or when no face is found, text is
// drawn in the small built-in face, so digits never go missing. Fonts made afterwards follow
// the switch; fonts made before keep their face.
void GdiEnableFontLookup(bool enabled);
bool GdiFontLookupEnabled();

// ---------------------------------------------------------------------------------------------
// Recording. A context may keep, beside the pixels it draws, the figures it drew them with:
// the pixels, strokes, rectangles, ellipses and text that reach it, from the surface's pixels
// at the start on (an image) until the surface is replaced (a memory context given another
// bitmap starts again from that one). What cannot be kept as a figure (another mix than the
// plain copy, a clip, a block copy into it) is kept as an image of the pixels it changed, so
// that the picture always shows what the surface shows. Starting again restarts the record.
BOOL GdiStartRecording(HDC hdc);
void GdiStopRecording(HDC hdc);
// What the context has recorded; FALSE when it is not recording.
BOOL GdiRecordedPicture(HDC hdc, VectorPicture* picture);
