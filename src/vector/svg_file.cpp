/*
 * Writes a VectorPicture as the text of an SVG document, at most one drawn element per item, in
 * the order of the list, so later items cover earlier ones. EncodeSvg opens the document, sends
 * each item to the Write overload for its type and closes it; the small Append functions add to
 * the same string. Only images can fail, since they are embedded as PNG data, and the first
 * failure ends the whole encoding. One user unit is one pixel, with pixel edges on whole numbers
 * and centres on halves.
 */
#include "vector/svg_file.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "png/png_file.h"

namespace {

// Coordinates are halves of pixels or outline points in 64ths: ten digits write them exactly.
void AppendNumber(std::string& out, double value) {
    char text[32];
    // The g format drops trailing zeros, so 3.0 becomes 3 and 12.5 stays 12.5.
    const int length = std::snprintf(text, sizeof text, "%.10g", value);
    if (length > 0) out.append(text, static_cast<std::size_t>(length));
}

void AppendInt(std::string& out, long long value) {
    // The longest value, the lowest 64-bit number, takes 20 characters, so the conversion cannot
    // run out of room.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// A pixel's centre, as "x.5,y.5".
void AppendCentre(std::string& out, VectorPoint p) {
    AppendNumber(out, p.x + 0.5);
    out += ',';
    AppendNumber(out, p.y + 0.5);
}

void AppendColour(std::string& out, COLORREF c) {
    // Room for the hash, six digits and the closing zero: RGB(255, 128, 0) gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(GetRValue(c)),
                  static_cast<unsigned>(GetGValue(c)), static_cast<unsigned>(GetBValue(c)));
    out += text;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 letters survive; the cast to unsigned keeps them
// from counting as negative and turning into spaces.
void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters have no place in XML text.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += ' ';
                else
                    out += c;
        }
    }
}

void AppendBase64(std::string& out, const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    // Three bytes make 24 bits, read as four 6-bit digits. "Man" is 77, 97, 110: v >> 18 is 19,
    // the digit T, and the whole group is TWFu.
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One or two bytes are left. The missing low bits are zero and = fills the group to four: "M"
    // gives TQ==, "Ma" gives TWE=.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// A unit square over a pixel, as a closed path.
void AppendSquare(std::string& out, int x, int y) {
    out += 'M';
    AppendInt(out, x);
    out += ' ';
    AppendInt(out, y);
    out += "h1v1h-1z";
}

void AppendFill(std::string& out, const char* element, COLORREF c) {
    out += '<';
    out += element;
    out += " fill=\"";
    AppendColour(out, c);
    out += '"';
}

void AppendBox(std::string& out, double x, double y, double w, double h) {
    out += " x=\"";
    AppendNumber(out, x);
    out += "\" y=\"";
    AppendNumber(out, y);
    out += "\" width=\"";
    AppendNumber(out, w);
    out += "\" height=\"";
    AppendNumber(out, h);
    out += '"';
}

void Write(std::string& out, const VectorPolyline& line) {
    if (line.points.empty()) return;
    // A lone point has no segment to stroke, so its pixel is drawn as a filled unit square.
    if (line.points.size() == 1) {
        AppendFill(out, "rect", line.color);
        AppendBox(out, line.points[0].x, line.points[0].y, 1, 1);
        out += "/>\n";
        return;
    }
    out += "<polyline fill=\"none\" stroke=\"";
    AppendColour(out, line.color);
    // Without smoothing a stroke through pixel centres covers at its own size the pixels it
    // was drawn with and no others, so a line beside a grid dot leaves the dot as it is.
    out += "\" stroke-linecap=\"square\" stroke-linejoin=\"round\""
           " shape-rendering=\"crispEdges\" points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        if (i) out += ' ';
        AppendCentre(out, line.points[i]);
    }
    out += "\"/>\n";
}

void Write(std::string& out, const VectorDots& dots) {
    if (dots.count <= 0) return;
    // One stroke along the row or column's centre, dashed one pixel on, step - 1 off.
    const long long length = static_cast<long long>(dots.step) * (dots.count - 1) + 1;
    out += "<path fill=\"none\" stroke=\"";
    AppendColour(out, dots.color);
    out += '"';
    // With step 4 and count 5 the stroke is 17 long and the pattern is 1 on, 3 off, so dots fall
    // at 0, 4, 8, 12 and 16 and the last ends with the stroke. A step of 1 needs no dashes: the
    // stroke is solid.
    if (dots.step > 1) {
        out += " stroke-dasharray=\"1 ";
        AppendInt(out, dots.step - 1);
        out += '"';
    }
    out += " d=\"M";
    // Half a pixel is added across the stroke only. Along it the start is the pixel's edge, so
    // that the first dash covers exactly one pixel.
    if (dots.vertical) {
        AppendNumber(out, dots.start.x + 0.5);
        out += ' ';
        AppendInt(out, dots.start.y);
        out += 'v';
    } else {
        AppendInt(out, dots.start.x);
        out += ' ';
        AppendNumber(out, dots.start.y + 0.5);
        out += 'h';
    }
    AppendInt(out, length);
    out += "\"/>\n";
}

void Write(std::string& out, const VectorPixels& pixels) {
    if (pixels.points.empty()) return;
    AppendFill(out, "path", pixels.color);
    out += " d=\"";
    for (const VectorPoint& p : pixels.points) AppendSquare(out, p.x, p.y);
    out += "\"/>\n";
}

void Write(std::string& out, const VectorFigure& f) {
    const double w = f.box.right - f.box.left, h = f.box.bottom - f.box.top;
    // right and bottom lie just past the last pixel, so the difference is the size; an empty or
    // reversed box draws nothing.
    if (w <= 0 || h <= 0) return;
    const double cx = f.box.left + w / 2, cy = f.box.top + h / 2;
    // The outline lies inside the box: its stroke runs half a pixel in from the edges. A box
    // one pixel across is all outline.
    if (f.outlined && (w < 2 || h < 2)) {
        // The ellipse goes on to the shared ending with no stroke and no inset: a box 1 by 6 gets
        // radii 0.5 and 3.
        if (f.ellipse) {
            AppendFill(out, "ellipse", f.outline);
        } else {
            AppendFill(out, "rect", f.outline);
            AppendBox(out, f.box.left, f.box.top, w, h);
            out += "/>\n";
            return;
        }
    } else if (!f.outlined && !f.filled) {
        return;
    } else {
        out += f.ellipse ? "<ellipse" : "<rect";
        out += " fill=\"";
        if (f.filled)
            AppendColour(out, f.fill);
        else
            out += "none";
        out += '"';
        if (f.outlined) {
            out += " stroke=\"";
            AppendColour(out, f.outline);
            out += '"';
        }
        // The default stroke is one unit wide and centred on its path. For edges 10 and 20 the
        // path starts at 10.5 and is 9 wide, so the ink spans 10 to 20.
        if (!f.ellipse) {
            if (f.outlined)
                AppendBox(out, f.box.left + 0.5, f.box.top + 0.5, w - 1, h - 1);
            else
                AppendBox(out, f.box.left, f.box.top, w, h);
            out += "/>\n";
            return;
        }
    }
    // The same half pixel for an ellipse: width 10 gives rx 4.5, and the stroke reaches out to 5.
    const double inset = f.outlined && w >= 2 && h >= 2 ? 1.0 : 0.0;
    out += " cx=\"";
    AppendNumber(out, cx);
    out += "\" cy=\"";
    AppendNumber(out, cy);
    out += "\" rx=\"";
    AppendNumber(out, (w - inset) / 2);
    out += "\" ry=\"";
    AppendNumber(out, (h - inset) / 2);
    out += "\"/>\n";
}

poltrax::Result<> Write(std::string& out, const VectorImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    BitmapObject bitmap;
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.bits = image.pixels;
    poltrax::Result<std::string> encoded = EncodePng(bitmap);
    // Returning before the tag is opened leaves no half-written element in out.
    if (!encoded) return encoded.failure();
    const std::string& png = *encoded;
    out += "<image";
    AppendBox(out, image.left, image.top, image.width, image.height);
    out += " preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\""
           " style=\"image-rendering:pixelated\" xlink:href=\"data:image/png;base64,";
    AppendBase64(out, png);
    out += "\"/>\n";
    return {};
}

void Write(std::string& out, const VectorText& text) {
    if (text.outline.empty()) return;
    AppendFill(out, "path", text.color);
    out += " d=\"";
    // points tells how many x, y pairs of the step are in use: the end point is last, after one
    // control point for a quadratic and two for a cubic. Closing has none.
    for (const VectorPathStep& s : text.outline) {
        int points = 0;
        switch (s.kind) {
            case VectorPathStep::kMove:
                out += 'M';
                points = 1;
                break;
            case VectorPathStep::kLine:
                out += 'L';
                points = 1;
                break;
            case VectorPathStep::kQuad:
                out += 'Q';
                points = 2;
                break;
            case VectorPathStep::kCubic:
                out += 'C';
                points = 3;
                break;
            case VectorPathStep::kClose: out += 'Z'; break;
        }
        for (int i = 0; i < points; ++i) {
            if (i) out += ' ';
            AppendNumber(out, s.x[i]);
            out += ' ';
            AppendNumber(out, s.y[i]);
        }
    }
    out += "\"><title>";
    AppendEscaped(out, text.text);
    out += "</title></path>\n";
}

}  // namespace

poltrax::Result<std::string> EncodeSvg(const VectorPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return poltrax::Failure{"encode the SVG", "the picture is empty"};
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"";
    AppendInt(out, picture.width);
    out += "\" height=\"";
    AppendInt(out, picture.height);
    out += "\" viewBox=\"0 0 ";
    AppendInt(out, picture.width);
    out += ' ';
    AppendInt(out, picture.height);
    out += "\">\n";
    for (const VectorItem& item : picture.items) {
        // Starts as success, because only the image overload returns a result; the others leave it
        // as it is.
        poltrax::Result<> written;
        std::visit(
            [&](const auto& figure) {
                using Figure = std::decay_t<decltype(figure)>;
                if constexpr (std::is_same_v<Figure, VectorImage>)
                    written = Write(out, figure);
                else
                    Write(out, figure);
            },
            item);
        // out is local, so the unfinished text is dropped with the failure.
        if (!written) return written.failure();
    }
    out += "</svg>\n";
    return out;
}
