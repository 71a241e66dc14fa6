// Rectangle sets for the area a window must repaint.

#include <algorithm>

#include "platform/user/window_object.h"

namespace user_detail {

namespace {

// Beyond this many pieces the set becomes its bounding box: painting a little more than asked
// is harmless, and it keeps clipping cheap when a handler invalidates many small places.
constexpr std::size_t kMaxPieces = 64;

// Appends the parts of a that lie outside b.
void Subtract(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT cut = Intersect(a, b);
    if (Empty(cut)) {
        out.push_back(a);
        return;
    }
    if (a.top < cut.top) out.push_back({a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out.push_back({a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out.push_back({a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out.push_back({cut.right, cut.top, a.right, cut.bottom});
}

}  // namespace

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (Empty(r)) return RECT{};
    return r;
}

void AddToRegion(std::vector<RECT>& region, const RECT& rect) {
    if (Empty(rect)) return;
    std::vector<RECT> pieces{rect};
    for (const RECT& have : region) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces) Subtract(piece, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    region.insert(region.end(), pieces.begin(), pieces.end());
    if (region.size() > kMaxPieces) {
        RECT bounds = RegionBounds(region);
        region.assign(1, bounds);
    }
}

void SubtractFromRegion(std::vector<RECT>& region, const RECT& rect) {
    if (Empty(rect)) return;
    std::vector<RECT> next;
    for (const RECT& have : region) Subtract(have, rect, next);
    region.swap(next);
}

RECT RegionBounds(const std::vector<RECT>& region) {
    if (region.empty()) return RECT{};
    RECT r = region.front();
    for (const RECT& p : region) {
        r.left = std::min(r.left, p.left);
        r.top = std::min(r.top, p.top);
        r.right = std::max(r.right, p.right);
        r.bottom = std::max(r.bottom, p.bottom);
    }
    return r;
}

}  // namespace user_detail
