// Fonts and text. Faces come from fontconfig and are rendered by FreeType in one bit per
// pixel; a positive height asks for the cell (ascent plus descent), a negative one for the em.
// The cell of a string is the sum of its advances wide and ascent plus descent high; with an
// opaque background the whole cell is filled first, and the baseline lies at top + ascent.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include "builtin_font.h"
#include "raster.h"
#include "vector_device.h"

using namespace gdi_detail;

// Turns a font request into a face with remembered glyph bitmaps, measures strings with it, and
// draws them on a context's surface or hands them to its recorder. make_font_face asks match_face
// for a file and outline_face to open it, and falls back on builtin_face when either fails.
// Measuring, drawing and recording all decode bytes with next_code_point and step by the same
// glyph advances, so their widths agree. Faces sit in static caches by file and height, so equal
// requests share one FontFace and its glyphs.
struct FontFace {
    FT_Face ft = nullptr;  // null: the built-in face
    int ascent = 0;
    int descent = 0;
    int scale = 1;  // built-in face: screen pixels per glyph pixel
    // Blank screen rows between the top of the cell and the built-in glyph; an FT face leaves it
    // 0.
    int builtin_top = 0;

    struct Glyph {
        int left = 0, top = 0;  // offset of the bitmap from the pen position on the baseline
        int width = 0, rows = 0;
        int advance = 0;
        std::vector<std::uint8_t> ink;  // rows * width, 1 where the glyph is drawn
    };
    // Filled on demand by glyph() and not emptied while the face lives. References into an
    // unordered_map survive a rehash, which is what lets glyph() return one.
    std::unordered_map<std::uint32_t, Glyph> glyphs;

    FontFace() = default;
    // The face owns its FT_Face; a copy would make two destructors release the same handle.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() {
        if (ft) FT_Done_Face(ft);
    }

    int height() const { return ascent + descent; }
    const Glyph& glyph(std::uint32_t code_point);
    // The glyph's outline with its pen position at (x, baseline), in surface pixels, added to
    // out: the shape its pixels were rendered from (the built-in face's pixels as squares).
    void add_outline(std::uint32_t code_point, double x, double baseline,
                     std::vector<VectorPathStep>& out);
};

namespace {

constexpr int kMaxCell = 1000;  // larger requests are drawn at this size
constexpr int kDefaultCell = 16;

// Returns a reference to the one static flag, so GdiEnableFontLookup can write through it. The
// environment is read on the first call only: unset, empty or "0" leaves lookup on, any other
// value turns it off.
bool& lookup_switch() {
    static bool enabled = [] {
        const char* v = std::getenv("POLTRAX_NO_FONTCONFIG");
        return !(v && v[0] != '\0' && std::strcmp(v, "0") != 0);
    }();
    return enabled;
}

// Started on first use and kept for the whole run. If FreeType cannot start, the null is kept too,
// outline_face returns null, and text is drawn in the built-in face.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// An empty path stands for "no match"; index selects a face inside a file that holds several.
struct FaceFile {
    std::string path;
    int index = 0;
};

#if defined(__EMSCRIPTEN__)
// The browser has no fontconfig. The site carries the two faces fontconfig picks on the
// desktop for the program's requests (a serif, and the stock font's sans), bold, in /fonts;
// anything else is drawn in the built-in face.
bool match_face(const FontObject& font, FaceFile& out) {
    // Only bold upright faces exist here, so a lighter or italic request returns false and
    // make_font_face takes the built-in face.
    if (font.weight < 600 || font.italic) return false;
    const bool serif = std::strcmp(font.face_name, "Times New Roman") == 0 ||
                       (font.pitch_and_family & 0xF0) == 0x10;
    out.path = serif ? "/fonts/LiberationSerif-Bold.ttf" : "/fonts/DejaVuSans-Bold.ttf";
    out.index = 0;
    return true;
}
#else
// The file fontconfig picks for a request, remembered per request.
bool match_face(const FontObject& font, FaceFile& out) {
    static std::map<std::string, FaceFile> cache;
    static bool fc_ready = FcInit() == FcTrue;
    if (!fc_ready) return false;
    const bool bold = font.weight >= 600;
    // The height is left out because the chosen file does not depend on it; outline_face adds it
    // to its own key. "Arial", weight 700, upright, pitch_and_family 0x22 gives "Arial", a
    // newline, then "bu34".
    const std::string key = std::string(font.face_name) + '\n' + (bold ? 'b' : 'r') +
                            (font.italic ? 'i' : 'u') + std::to_string(font.pitch_and_family);
    if (auto it = cache.find(key); it != cache.end()) {
        // A failed search is remembered as an empty path, so it answers false here without asking
        // fontconfig again.
        out = it->second;
        return !out.path.empty();
    }
    FaceFile found;
    if (FcPattern* pattern = FcPatternCreate()) {
        // Fontconfig prefers families in the order they are added, so the requested name goes
        // first and the generic one below serves as its substitute.
        if (font.face_name[0])
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(font.face_name));
        const char* generic = nullptr;
        // The high four bits hold the family: 0x22 & 0xF0 is 0x20, which asks for sans-serif.
        switch (font.pitch_and_family & 0xF0) {
            case 0x10: generic = "serif"; break;
            case 0x20: generic = "sans-serif"; break;
            case 0x30: generic = "monospace"; break;
            case 0x40: generic = "cursive"; break;
            case 0x50: generic = "fantasy"; break;
            default: break;
        }
        // The low two bits hold the pitch, where 1 means fixed. It counts only when the family
        // bits chose nothing, so a fixed-pitch serif request stays serif.
        if ((font.pitch_and_family & 0x03) == 1 && !generic) generic = "monospace";
        if (generic)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions must run before FcFontMatch: they apply the configured aliases and
        // fill in the properties the request left open.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the match pattern, so it is copied before FcPatternDestroy
                // frees it.
                found.path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                    found.index = index;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    cache[key] = found;
    out = found;
    return !found.path.empty();
}
#endif

int round_half_up(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Opens the face at the size whose rounded ascent and descent make the requested cell.
std::shared_ptr<FontFace> outline_face(const FaceFile& file, int height) {
    // Height keeps its sign in the key, since 16 (a cell) and -16 (an em) give different sizes.
    // Only a fully set up face is stored; a failure returns null and is tried again at the next
    // request.
    static std::map<std::string, std::shared_ptr<FontFace>> cache;
    const std::string key =
        file.path + '\n' + std::to_string(file.index) + '\n' + std::to_string(height);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    FT_Library lib = freetype();
    if (!lib) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, file.path.c_str(), file.index, &ft) != 0) return nullptr;
    auto face = std::make_shared<FontFace>();
    // Handed over before the checks below, so every early return closes the FT_Face through
    // FontFace's destructor.
    face->ft = ft;
    // Bitmap-only faces cannot be set to an arbitrary size, and units_per_EM is a divisor below.
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) return nullptr;

    const double units = ft->units_per_EM;
    // FreeType gives the descender as a negative number below the baseline; down is its positive
    // depth.
    double up = ft->ascender, down = -static_cast<double>(ft->descender);
    // The Windows ascent and descent from the OS/2 table replace the general ones when present.
    // FreeType marks a missing table with version 0xFFFF, and a sum of zero could not be scaled to
    // a cell.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
    }
    // Without usable metrics the em counts as all ascent, which keeps the division for the guess
    // valid.
    if (up + down <= 0) {
        up = units;
        down = 0;
    }
    auto ascent_at = [&](int ppem) { return round_half_up(up * ppem / units); };
    auto descent_at = [&](int ppem) { return round_half_up(down * ppem / units); };

    int ppem;
    if (height > 0) {
        // Inverts the scaling, but ascent and descent round separately, so the neighbours are
        // tried too. With units 2048, up 1854 and down 434, height 16 guesses 14 and gets 13 + 3 =
        // 16, a match. Height 18 guesses 16 and gets 17, while 15 gives 17 and 17 gives 19, so the
        // guess stays.
        const int guess = std::max(1, round_half_up(height * units / (up + down)));
        ppem = guess;
        for (int candidate : {guess, guess - 1, guess + 1}) {
            if (candidate >= 1 && ascent_at(candidate) + descent_at(candidate) == height) {
                ppem = candidate;
                break;
            }
        }
        // The cap keeps the descent from going negative. In the height 18 case above the ascent is
        // 14 and the descent takes the remaining 4 rows, one more than its own rounding.
        face->ascent = std::min(ascent_at(ppem), height);
        face->descent = height - face->ascent;  // the cell is what was asked for
    } else {
        // A negative height is the em size itself and the cell follows from it: with the same
        // metrics -16 gives 14 + 3, a cell of 17 rows. Zero does not arrive here because
        // make_font_face replaces it.
        ppem = std::max(1, -height);
        face->ascent = ascent_at(ppem);
        face->descent = descent_at(ppem);
    }
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(ppem)) != 0) return nullptr;
    cache[key] = face;
    return face;
}

std::shared_ptr<FontFace> builtin_face(int height) {
    static std::map<int, std::shared_ptr<FontFace>> cache;
    if (auto it = cache.find(height); it != cache.end()) return it->second;
    auto face = std::make_shared<FontFace>();
    // A negative height becomes a cell of six fifths of the em, rounded up: -16 gives (96 + 4) / 5
    // = 20.
    const int cell = height > 0 ? height : std::max(1, (-height * 6 + 4) / 5);
    // Glyph pixels grow only by whole factors. The scale stays at least 1, so in a very small cell
    // the glyph is taller than the cell and TextOut cuts it at the cell's rows.
    face->scale = std::max(1, (cell - 2) / kBuiltinGlyphHeight);
    face->builtin_top = std::max(0, (cell - kBuiltinGlyphHeight * face->scale) / 2);
    // The baseline runs along the glyph's lower edge, or the cell's when that comes first, so the
    // descent is never negative.
    face->ascent = std::min(cell, face->builtin_top + kBuiltinGlyphHeight * face->scale);
    face->descent = cell - face->ascent;
    cache[height] = face;
    return face;
}

// Decodes one code point of UTF-8; a broken sequence gives U+FFFD and moves one byte on.
std::uint32_t next_code_point(const unsigned char*& p, const unsigned char* end) {
    // The caller must ensure p < end. Each path moves p on by at least one byte, which is what
    // ends the callers' loops.
    const unsigned char b = *p;
    if (b < 0x80) {
        ++p;
        return b;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        ++p;
        return 0xFFFD;
    }
    // end - p counts the lead byte as well, so a three-byte form (extra 2) needs at least 3 bytes
    // left. This check keeps the loop below from reading past the end.
    if (end - p <= extra) {
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then "A".
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The smallest value each length may carry, indexed by extra. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80. Surrogates and values above U+10FFFF are refused with them.
    static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += extra + 1;
    return cp;
}

FontFace& face_of(HDC hdc) {
    // With no font selected the stock system font is used. A font that has no face yet gets one on
    // first use.
    HFONT font = hdc->font ? hdc->font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (!font->face) make_font_face(font);
    return *font->face;
}

// The width of the UTF-8 text p..end-1 in the face: the sum of its advances.
std::int64_t text_width(FontFace& face, const unsigned char* p, const unsigned char* end) {
    std::int64_t width = 0;
    while (p < end) width += face.glyph(next_code_point(p, end)).advance;
    return width;
}

}  // namespace

const FontFace::Glyph& FontFace::glyph(std::uint32_t code_point) {
    // A code point is rendered once per face. One that fails to load is stored as an empty glyph
    // with advance 0, so it takes no room and is not tried again.
    if (auto it = glyphs.find(code_point); it != glyphs.end()) return it->second;
    Glyph g;
    if (!ft) {
        const std::uint8_t* rows = builtin_glyph(code_point);
        g.width = kBuiltinGlyphWidth * scale;
        g.rows = kBuiltinGlyphHeight * scale;
        g.left = 0;
        // Makes baseline - top equal the cell's top plus builtin_top, so the glyph lands below its
        // blank rows.
        g.top = ascent - builtin_top;
        // The extra column is the gap between letters, scaled like the glyph.
        g.advance = (kBuiltinGlyphWidth + 1) * scale;
        g.ink.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
        // Each glyph pixel becomes a scale by scale block, and a row's highest used bit is its
        // leftmost column. At scale 2, r = 5 and c = 3 read row 2, column 1.
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                g.ink[static_cast<std::size_t>(r) * g.width + c] =
                    (rows[r / scale] >> (kBuiltinGlyphWidth - 1 - c / scale)) & 1;
    } else if (FT_Load_Char(ft, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        // The slot is overwritten by the next load on this face, so everything needed is copied
        // into g.
        const FT_GlyphSlot slot = ft->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        // Advances come in 1/64 pixel; adding 32 rounds to the nearest: 650 gives 682 >> 6 = 10.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.ink.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
        // A negative pitch means the buffer starts with the bottom row. With pitch -4 and 3 rows,
        // top_row is buffer + 8, and adding pitch per row then walks to 4 and 0.
        const int pitch = bm.pitch;
        const unsigned char* top_row =
            pitch >= 0 ? bm.buffer : bm.buffer + static_cast<std::ptrdiff_t>(g.rows - 1) * -pitch;
        for (int r = 0; r < g.rows && bm.buffer; ++r) {
            const unsigned char* row = top_row + static_cast<std::ptrdiff_t>(r) * pitch;
            for (int c = 0; c < g.width; ++c) {
                // One-bit rows pack eight pixels to a byte, leftmost in the high bit: c = 10 is
                // byte 1 shifted right by 5. Any other mode is read as a byte per pixel and cut at
                // half.
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                    ? ((row[c >> 3] >> (7 - (c & 7))) & 1) != 0
                                    : row[c] >= 128;
                g.ink[static_cast<std::size_t>(r) * g.width + c] = on ? 1 : 0;
            }
        }
    }
    return glyphs.emplace(code_point, std::move(g)).first->second;
}

namespace {

// The state FreeType passes back to the callbacks below through their user pointer. open is true
// once a contour has begun and still needs its kClose.
struct OutlineSink {
    std::vector<VectorPathStep>* out;
    double x, baseline;
    bool open = false;
    double px(const FT_Vector* v) const { return x + v->x / 64.0; }
    // Font y grows upward and surface y downward, hence the minus: y = 96 (1.5 pixels) on baseline
    // 20 gives 18.5.
    double py(const FT_Vector* v) const { return baseline - v->y / 64.0; }
};

// FreeType reports no end of contour, so each move closes the contour before it and add_outline
// closes the last. Like the other callbacks it returns 0, since any other value would stop the
// decomposition.
int outline_move(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    if (sink->open) sink->out->push_back(VectorPathStep{VectorPathStep::kClose, {}, {}});
    sink->open = true;
    sink->out->push_back(VectorPathStep{VectorPathStep::kMove, {sink->px(to)}, {sink->py(to)}});
    return 0;
}

int outline_line(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->out->push_back(VectorPathStep{VectorPathStep::kLine, {sink->px(to)}, {sink->py(to)}});
    return 0;
}

int outline_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->out->push_back(VectorPathStep{VectorPathStep::kQuad,
                                        {sink->px(control), sink->px(to)},
                                        {sink->py(control), sink->py(to)}});
    return 0;
}

int outline_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->out->push_back(VectorPathStep{VectorPathStep::kCubic,
                                        {sink->px(c1), sink->px(c2), sink->px(to)},
                                        {sink->py(c1), sink->py(c2), sink->py(to)}});
    return 0;
}

}  // namespace

void FontFace::add_outline(std::uint32_t code_point, double x, double baseline,
                           std::vector<VectorPathStep>& out) {
    if (ft) {
        // Hinted as for the one-bit rendering, so the outline lies where its pixels are.
        if (FT_Load_Char(ft, code_point, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return;
        // A glyph that is not made of curves adds nothing to the path.
        if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
        FT_Outline_Funcs funcs{};
        funcs.move_to = outline_move;
        funcs.line_to = outline_line;
        funcs.conic_to = outline_conic;
        funcs.cubic_to = outline_cubic;
        OutlineSink sink{&out, x, baseline};
        if (FT_Outline_Decompose(&ft->glyph->outline, &funcs, &sink) == 0 && sink.open)
            out.push_back(VectorPathStep{VectorPathStep::kClose, {}, {}});
        return;
    }
    // The built-in glyph is already scaled, so each inked screen pixel becomes a closed square of
    // side 1.
    const Glyph& g = glyph(code_point);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c) {
            if (!g.ink[static_cast<std::size_t>(r) * g.width + c]) continue;
            const double left = x + g.left + c, top = baseline - g.top + r;
            out.push_back(VectorPathStep{VectorPathStep::kMove, {left}, {top}});
            out.push_back(VectorPathStep{VectorPathStep::kLine, {left + 1}, {top}});
            out.push_back(VectorPathStep{VectorPathStep::kLine, {left + 1}, {top + 1}});
            out.push_back(VectorPathStep{VectorPathStep::kLine, {left}, {top + 1}});
            out.push_back(VectorPathStep{VectorPathStep::kClose, {}, {}});
        }
}

namespace {

// The text as its background box and its glyphs' outlines, for a recording context.
void record_text(HDC hdc, FontFace& face, int x, std::int64_t top, std::int64_t bottom,
                 std::int64_t width, std::int64_t baseline, const unsigned char* begin,
                 const unsigned char* end) {
    // Recorded before the letters, so that the background lies beneath them as it does on the
    // surface.
    if (hdc->bk_mode == OPAQUE && width > 0) {
        VectorFigure box;
        box.box =
            RECT{x, static_cast<int>(top), static_cast<int>(x + width), static_cast<int>(bottom)};
        box.filled = true;
        box.fill = hdc->bk_color;
        hdc->recorder->figure(box);
    }
    VectorText text;
    text.color = hdc->text_color;
    text.text.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    std::int64_t pen_x = x;
    for (const unsigned char* p = begin; p < end;) {
        const std::uint32_t code_point = next_code_point(p, end);
        face.add_outline(code_point, static_cast<double>(pen_x), static_cast<double>(baseline),
                         text.outline);
        pen_x += face.glyph(code_point).advance;
    }
    // Text without any outline, such as only spaces, leaves no text record, though its background
    // may already be recorded.
    if (!text.outline.empty()) hdc->recorder->text(std::move(text));
}

}  // namespace

namespace gdi_detail {

// Leaves font->face set unless an allocation throws, which face_of relies on when it dereferences
// the pointer. Height 0 becomes the default cell, and both signs are limited to kMaxCell.
void make_font_face(FontObject* font) {
    int height = font->height == 0 ? kDefaultCell : font->height;
    height = std::clamp(height, -kMaxCell, kMaxCell);
    std::shared_ptr<FontFace> face;
    FaceFile file;
    if (lookup_switch() && match_face(*font, file)) face = outline_face(file, height);
    if (!face) face = builtin_face(height);
    font->face = std::move(face);
}

}  // namespace gdi_detail

// Affects faces made from now on; a font that already has its face keeps it.
void GdiEnableFontLookup(bool enabled) { lookup_switch() = enabled; }
bool GdiFontLookupEnabled() { return lookup_switch(); }

HFONT CreateFont(int height, int width, int, int, int weight, BYTE italic, BYTE, BYTE, BYTE, BYTE,
                 BYTE, BYTE, BYTE pitch_and_family, const char* face_name) {
    auto* font = new (std::nothrow) FontObject;
    if (!font) return nullptr;
    font->height = height;
    font->width = width;
    font->weight = weight;
    font->italic = italic;
    font->pitch_and_family = pitch_and_family;
    if (face_name) {
        std::strncpy(font->face_name, face_name, sizeof font->face_name - 1);
        // strncpy writes no terminator when the name fills the buffer, so a long name is cut and
        // ended here.
        font->face_name[sizeof font->face_name - 1] = '\0';
    }
    try {
        // Building the face early lets a failure show as a null font: an exception frees the
        // object and does not reach the caller.
        make_font_face(font);
    } catch (...) {
        delete font;
        return nullptr;
    }
    return font;
}

// Packs the width into the low 16 bits and the height into the high 16: 100 by 16 gives
// 0x00100064. The width is capped at 0xFFFF so it cannot spill into the height. count is in bytes,
// not characters.
DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    if (!hdc || !text || count <= 0) return 0;
    FontFace& face = face_of(hdc);
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const std::int64_t width = text_width(face, begin, begin + count);
    const DWORD w = static_cast<DWORD>(std::clamp<std::int64_t>(width, 0, 0xFFFF));
    return w | (static_cast<DWORD>(face.height() & 0xFFFF) << 16);
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    // A null text is accepted only together with count 0, which succeeds and draws nothing.
    if (!hdc || count < 0 || (!text && count > 0)) return FALSE;
    if (count == 0 || !hdc->surface) return TRUE;
    FontFace& face = face_of(hdc);
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const auto* end = begin + count;

    const std::int64_t width = text_width(face, begin, end);
    const std::int64_t top = y, bottom = std::int64_t{y} + face.height();
    const std::int64_t baseline = std::int64_t{y} + face.ascent;

    const Clip clip = clip_of(hdc);
    if (clip.empty()) return TRUE;
    // Declared outside the block because it must live until the pixels below are drawn. A clipped
    // string is recorded as the image of what it changed, an unclipped one as outlines; both are
    // also drawn on the surface.
    std::optional<RecordAsImage> record_as_image;
    if (hdc->recorder) {
        if (hdc->clipped)
            record_as_image.emplace(hdc);
        else
            record_text(hdc, face, x, top, bottom, width, baseline, begin, end);
    }
    // Background and letters are written as plain colours; the context's mix plays no part in
    // text.
    if (hdc->bk_mode == OPAQUE)
        fill_box(hdc, clip, x, top, std::int64_t{x} + width, bottom, hdc->bk_color);

    // Glyph pixels stay inside the cell's rows, so text never marks what lies above or below.
    const std::int64_t row_lo = std::max<std::int64_t>(top, clip.top);
    const std::int64_t row_hi = std::min<std::int64_t>(bottom, clip.bottom);
    if (row_lo >= row_hi) return TRUE;
    BitmapObject* s = hdc->surface;
    const COLORREF ink = hdc->text_color;
    std::int64_t pen_x = x;
    for (const unsigned char* p = begin; p < end;) {
        const FontFace::Glyph& g = face.glyph(next_code_point(p, end));
        const std::int64_t gx = pen_x + g.left, gy = baseline - g.top;
        // Advanced before the visibility test, so a glyph outside the clip still moves the ones
        // after it.
        pen_x += g.advance;
        const std::int64_t r0 = std::max<std::int64_t>(gy, row_lo);
        const std::int64_t r1 = std::min<std::int64_t>(gy + g.rows, row_hi);
        const std::int64_t c0 = std::max<std::int64_t>(gx, clip.left);
        const std::int64_t c1 = std::min<std::int64_t>(gx + g.width, clip.right);
        if (r0 >= r1 || c0 >= c1) continue;
        for (std::int64_t r = r0; r < r1; ++r) {
            // r0 may lie below the glyph's first row when its top is cut off, so the source row is
            // counted from gy, and columns likewise from gx.
            const std::uint8_t* src = g.ink.data() + (r - gy) * g.width;
            COLORREF* out = s->row(static_cast<int>(r));
            for (std::int64_t c = c0; c < c1; ++c) {
                if (!src[c - gx]) continue;
                if (clip.multi && !clip.in_rects(static_cast<int>(c), static_cast<int>(r)))
                    continue;
                out[c] = ink;
            }
        }
        // Marks the glyph's whole visible box, not just its inked pixels, which may be more than
        // was changed but not less.
        touch(hdc, static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1),
              static_cast<int>(r1));
    }
    return TRUE;
}
