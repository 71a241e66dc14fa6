// Block copies. A stretched copy takes the nearest source pixel: destination pixel (i, j) of
// the w x h block reads source (sx + floor(i * sw / w), sy + floor(j * sh / h)). Source pixels
// outside the source bitmap are not read; their destination pixels keep what they had.

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster.h"
#include "vector_device.h"

using namespace gdi_detail;

namespace {

struct Span {
    std::int64_t first, last;  // destination offsets first..last-1 whose source lies inside
};

// The destination offsets i in [0, n) with 0 <= s0 + floor(i * sn / n) < limit. The source
// index only grows with i, so they form one interval.
Span inside_span(std::int64_t n, std::int64_t s0, std::int64_t sn, std::int64_t limit) {
    auto source_at = [&](std::int64_t i) { return s0 + (i * sn) / n; };
    // Smallest i with source_at(i) >= 0, and smallest with source_at(i) >= limit.
    auto first_reaching = [&](std::int64_t target) -> std::int64_t {
        std::int64_t lo = 0, hi = n;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (source_at(mid) >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    return Span{first_reaching(0), first_reaching(limit)};
}

void copy_block(DeviceContext* dest, const RECT& cut, std::int64_t x, std::int64_t y,
                std::int64_t w, std::int64_t h, const BitmapObject& src, std::int64_t sx,
                std::int64_t sy, std::int64_t sw, std::int64_t sh) {
    const Span cols = inside_span(w, sx, sw, src.width);
    const Span rows = inside_span(h, sy, sh, src.height);
    const std::int64_t i0 = std::max<std::int64_t>(cols.first, cut.left - x);
    const std::int64_t i1 = std::min<std::int64_t>(cols.last, cut.right - x);
    const std::int64_t j0 = std::max<std::int64_t>(rows.first, cut.top - y);
    const std::int64_t j1 = std::min<std::int64_t>(rows.last, cut.bottom - y);
    if (i0 >= i1 || j0 >= j1) return;
    BitmapObject* d = dest->surface;
    const bool same_size = (w == sw);
    // Column steps of the nearest sample, kept exact with a quotient and a remainder.
    const std::int64_t q_step = sw / w, r_step = sw % w;
    const std::int64_t q_start = (i0 * sw) / w, r_start = (i0 * sw) % w;
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::int64_t srow = sy + (j * sh) / h;
        const COLORREF* in = src.row(static_cast<int>(srow));
        COLORREF* out = d->row(static_cast<int>(y + j));
        if (same_size) {
            std::memmove(out + x + i0, in + sx + i0,
                         static_cast<std::size_t>(i1 - i0) * sizeof(COLORREF));
            continue;
        }
        std::int64_t q = q_start, r = r_start;
        for (std::int64_t i = i0; i < i1; ++i) {
            out[x + i] = in[sx + q];
            q += q_step;
            r += r_step;
            if (r >= w) {
                r -= w;
                ++q;
            }
        }
    }
    touch(dest, static_cast<int>(x + i0), static_cast<int>(y + j0), static_cast<int>(x + i1),
          static_cast<int>(y + j1));
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD) {
    if (!dest || !source) return FALSE;
    if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return FALSE;
    if (!dest->surface || !source->surface) return FALSE;
    const Clip clip = clip_of(dest);
    if (clip.empty()) return TRUE;
    const RecordAsImage record(dest);

    // Copying a bitmap onto itself reads from a snapshot, so no pixel is read after it changed.
    const BitmapObject* src = source->surface;
    BitmapObject snapshot;
    if (src == dest->surface) {
        try {
            snapshot.width = src->width;
            snapshot.height = src->height;
            snapshot.bits = src->bits;
        } catch (...) {
            return FALSE;
        }
        src = &snapshot;
    }

    if (!clip.multi) {
        const RECT cut{clip.left, clip.top, clip.right, clip.bottom};
        copy_block(dest, cut, x, y, width, height, *src, source_x, source_y, source_width,
                   source_height);
    } else {
        for (std::size_t i = 0; i < clip.count; ++i) {
            const RECT& r = clip.rects[i];
            const RECT cut{std::max(r.left, clip.left), std::max(r.top, clip.top),
                           std::min(r.right, clip.right), std::min(r.bottom, clip.bottom)};
            if (cut.left < cut.right && cut.top < cut.bottom)
                copy_block(dest, cut, x, y, width, height, *src, source_x, source_y, source_width,
                           source_height);
        }
    }
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    return StretchBlt(dest, x, y, width, height, source, source_x, source_y, width, height, rop);
}
