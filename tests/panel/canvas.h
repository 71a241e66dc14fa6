#pragma once
// The pixel-test surface, read back in the panel's own colours: one character per pixel.

#include <string>
#include <vector>

#include "support/canvas.h"

namespace paneltest {

constexpr COLORREF kSentinel = ::kSentinel;

// '.' sentinel, 'b' digit cell, 'g' unlit bar, '#' white (lit bar or frame), 'x' frame grey,
// '?' anything else.
inline char code_of(COLORREF c) {
    switch (c) {
        case kSentinel: return '.';
        case RGB(0, 0, 64): return 'b';
        case RGB(0, 128, 0): return 'g';
        case RGB(255, 255, 255): return '#';
        case RGB(128, 128, 128): return 'x';
        default: return '?';
    }
}

class PanelCanvas {
public:
    PanelCanvas(int width, int height) : pixels_(width, height) {}

    HDC dc() const { return pixels_.dc(); }
    int width() const { return pixels_.bitmap()->width; }
    int height() const { return pixels_.bitmap()->height; }
    char at(int x, int y) const { return code_of(pixels_.at(x, y)); }

    std::string row(int y, int x0, int x1) const {  // x0..x1 inclusive
        std::string s;
        for (int x = x0; x <= x1; ++x) s += at(x, y);
        return s;
    }
    std::string column(int x, int y0, int y1) const {
        std::string s;
        for (int y = y0; y <= y1; ++y) s += at(x, y);
        return s;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int y = 0; y < height(); ++y) out.push_back(row(y, 0, width() - 1));
        return out;
    }

private:
    ::Canvas pixels_;
};

// "5. 1# 4." -> ".....#....": counts and codes, for long scan lines.
inline std::string runs(const std::string& pattern) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == ' ') {
            ++i;
            continue;
        }
        int count = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
            count = count * 10 + (pattern[i++] - '0');
        out.append(static_cast<std::size_t>(count), pattern[i++]);
    }
    return out;
}

}  // namespace paneltest
