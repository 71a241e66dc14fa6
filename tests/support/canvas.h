#pragma once
// A memory context over a small bitmap filled with a colour nothing draws, and ASCII maps of
// it: '.' the untouched fill, then one letter per colour of a legend, '?' anything else.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

constexpr COLORREF kSentinel = RGB(0xEE, 0xEE, 0xEE);

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kSentinel) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        old_ = SelectObject(dc_, bitmap_);
        std::fill(bitmap_->bits.begin(), bitmap_->bits.end(), fill);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    COLORREF at(int x, int y) const { return bitmap_->row(y)[x]; }

    std::vector<std::string> map(const std::map<COLORREF, char>& legend) const {
        std::vector<std::string> rows;
        for (int y = 0; y < bitmap_->height; ++y) {
            std::string row;
            for (int x = 0; x < bitmap_->width; ++x) {
                const COLORREF c = at(x, y);
                auto it = legend.find(c);
                row += it != legend.end() ? it->second : (c == kSentinel ? '.' : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HBITMAP old_ = nullptr;
};

inline std::string joined(const std::vector<std::string>& rows) {
    std::ostringstream out;
    for (const auto& r : rows) out << "  " << r << '\n';
    return out.str();
}

// Compares a map with the wanted rows, printing both when they differ.
inline void ExpectMap(const std::vector<std::string>& have, const std::vector<std::string>& want) {
    EXPECT_EQ(have, want) << "have:\n" << joined(have) << "want:\n" << joined(want);
}
