/*
 * Draws small pictures in code and returns each as the bytes of a GIF. make_picture picks a
 * drawing function by index; this paints palette indices, not colours, onto a Canvas, and to_gif
 * joins them with a palette for encode_gif. The field pictures first work out potentials or field
 * lines of a few point charges. Later strokes cover earlier ones, so the order of calls within a
 * drawing matters. The indices must match the palette: Ink goes with kPanelColors, the map's plain
 * numbers with map_colors.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>

#include "gif_encoder.h"

// Only the four basic operations and square roots are used here, which IEEE arithmetic gives
// exactly alike everywhere, so the pictures come out byte for byte the same on every machine.

namespace gifgen {

namespace {

// The sixteen colours of the panel pictures.
enum Ink : std::uint8_t {
    kBlack,
    kMaroon,
    kGreen,
    kOlive,
    kNavy,
    kPurple,
    kTeal,
    kLightGrey,
    kGrey,
    kRed,
    kLime,
    kYellow,
    kBlue,
    kMagenta,
    kCyan,
    kWhite,
};

// Indexed by Ink, so both lists must keep the same order: kRed is 9, and entry 9 is {255, 0, 0}.
const std::vector<Color> kPanelColors = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

struct Point {
    double x = 0, y = 0;
};

// One palette index a pixel, stored row by row from the top, which is the order GifImage wants, so
// to_gif can copy the pixels unchanged. y grows downwards.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t background)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width * height), background) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // The shapes all paint through here, so they may run past the edge and are simply clipped.
    void set(int x, int y, std::uint8_t ink) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = ink;
    }

    // Every pixel whose centre lies within r of (cx, cy).
    void dot(double cx, double cy, double r, std::uint8_t ink) {
        // The cast cuts towards zero, so the box is widened by a pixel on each side and the
        // distance test alone decides. With cx 26 and r 8, pixel 33 on the middle row has its
        // centre 7.5 away and is painted; pixel 34, at 8.5, isn't.
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r) set(x, y, ink);
            }
    }

    void ring(double cx, double cy, double inner, double outer, std::uint8_t ink) {
        for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y)
            for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1;
                 ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double d2 = dx * dx + dy * dy;
                // Squares are compared, so no root is needed. Pixels nearer than inner keep what
                // was drawn before.
                if (d2 <= outer * outer && d2 >= inner * inner) set(x, y, ink);
            }
    }

    // A stroke of half-width r from a to b.
    void line(Point a, Point b, double r, std::uint8_t ink) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Dots less than a quarter pixel apart leave no gaps: a length of 10 gives 41 steps. The +
        // 1 also keeps the division below valid when both ends coincide, which draws a single
        // dot's area.
        const int steps = static_cast<int>(length * 4) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            dot(a.x + dx * t, a.y + dy * t, r, ink);
        }
    }

    void polyline(const std::vector<Point>& points, double r, std::uint8_t ink) {
        // Fewer than two points draw nothing.
        for (std::size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], r, ink);
    }

    // right and bottom are exclusive: rect(6, 5, 31, 11) paints 25 x 6 pixels.
    void rect(int left, int top, int right, int bottom, std::uint8_t ink) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) set(x, y, ink);
    }

    // Every pixel whose centre lies inside the triangle.
    void triangle(Point a, Point b, Point c, std::uint8_t ink) {
        const double min_x = std::fmin(a.x, std::fmin(b.x, c.x)),
                     max_x = std::fmax(a.x, std::fmax(b.x, c.x));
        const double min_y = std::fmin(a.y, std::fmin(b.y, c.y)),
                     max_y = std::fmax(a.y, std::fmax(b.y, c.y));
        // The cross product's sign tells on which side of the line from p to q the point lies, and
        // it is zero on the line itself.
        auto side = [](Point p, Point q, double x, double y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        for (int y = static_cast<int>(min_y) - 1; y <= static_cast<int>(max_y) + 1; ++y)
            for (int x = static_cast<int>(min_x) - 1; x <= static_cast<int>(max_x) + 1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double s1 = side(a, b, px, py), s2 = side(b, c, px, py),
                             s3 = side(c, a, px, py);
                // Either all signs will do, so the corners may come in clockwise or
                // counterclockwise order; zero counts as inside, so centres right on an edge are
                // painted.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                    set(x, y, ink);
            }
    }

    // An arrowhead with its tip at `tip`, pointing along the unit vector (ux, uy).
    void arrowhead(Point tip, double ux, double uy, double length, double half_width,
                   std::uint8_t ink) {
        // The base corners lie off the axis along (-uy, ux) and its opposite. Tip (84, 26),
        // direction (1, 0), length 6 and half width 3.5 give the base (78, 26) and corners (78,
        // 29.5) and (78, 22.5).
        const Point base{tip.x - ux * length, tip.y - uy * length};
        triangle(tip, {base.x - uy * half_width, base.y + ux * half_width},
                 {base.x + uy * half_width, base.y - ux * half_width}, ink);
    }

    void arrow(Point from, Point to, double r, double head_length, double head_half_width,
               std::uint8_t ink) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // from and to must differ, since their distance is the divisor.
        const double ux = dx / length, uy = dy / length;
        // The shaft ends halfway into the head; carried on to the tip, its round end would blunt
        // the point.
        line(from, {to.x - ux * head_length * 0.5, to.y - uy * head_length * 0.5}, r, ink);
        arrowhead(to, ux, uy, head_length, head_half_width, ink);
    }

    // Defined below, after kFont, which it reads.
    void text(int x, int y, const char* s, int scale, std::uint8_t ink);

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

struct Glyph {
    char c;
    const char* rows[7];
};

// A 5 x 7 pixel font of the few characters the labels use.
const Glyph kFont[] = {
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", "#...#", "#...#", ".#.#.", "..#..", ".#...", "#...."}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
};

void Canvas::text(int x, int y, const char* s, int scale, std::uint8_t ink) {
    for (; *s != '\0'; ++s) {
        for (const Glyph& g : kFont) {
            // A character without a glyph paints nothing but still takes up its width.
            if (g.c != *s) continue;
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    if (g.rows[gy][gx] == '#')
                        rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale,
                             y + (gy + 1) * scale, ink);
        }
        // Five columns and one blank between letters, so at scale 2 the next letter starts 12
        // pixels on.
        x += 6 * scale;
    }
}

// --- Field arithmetic for the pictures: point charges in picture pixels. ---------------------

struct Charge {
    double x, y, q;
};

double potential(const std::vector<Charge>& charges, double x, double y) {
    double v = 0;
    for (const Charge& c : charges) {
        const double dx = x - c.x, dy = y - c.y;
        // The 0.25 keeps the root at 0.5 or more, so a point right on a charge gives 2q instead of
        // a division by zero.
        v += c.q / std::sqrt(dx * dx + dy * dy + 0.25);
    }
    return v;
}

Point field(const std::vector<Charge>& charges, double x, double y) {
    Point e;
    for (const Charge& c : charges) {
        const double dx = x - c.x, dy = y - c.y;
        const double r2 = dx * dx + dy * dy + 0.25;
        // The field that belongs to potential, with the same 0.25 in the distance. Right on a
        // charge dx and dy are 0, so that charge adds nothing.
        const double k = c.q / (r2 * std::sqrt(r2));
        e.x += k * dx;
        e.y += k * dy;
    }
    return e;
}

// A field line from `start`, along the field, in half-pixel steps until it reaches a negative
// charge or leaves the picture.
std::vector<Point> trace(const std::vector<Charge>& charges, Point start, int size,
                         double stop_radius) {
    std::vector<Point> points{start};
    Point p = start;
    // The limit ends a line that neither leaves nor arrives; at half a pixel a step it allows 1000
    // pixels.
    for (int step = 0; step < 2000; ++step) {
        const Point e = field(charges, p.x, p.y);
        const double length = std::sqrt(e.x * e.x + e.y * e.y);
        // Where the field vanishes there is no direction to follow, and the division below would
        // give NaN.
        if (length == 0) break;
        p = {p.x + 0.5 * e.x / length, p.y + 0.5 * e.y / length};
        // The margin of 2 carries a line over the edge, so it doesn't stop visibly short of it.
        // One size serves both axes, so the picture must be square.
        if (p.x < -2 || p.y < -2 || p.x > size + 2 || p.y > size + 2) break;
        bool reached = false;
        for (const Charge& c : charges) {
            const double dx = p.x - c.x, dy = p.y - c.y;
            if (c.q < 0 && dx * dx + dy * dy < stop_radius * stop_radius) reached = true;
        }
        // Stored before the break, so the line includes the point inside the stop radius.
        points.push_back(p);
        if (reached) break;
    }
    return points;
}

// n unit vectors evenly round the circle (n a multiple of 4 up to 16), turned by half a step
// when `offset` is set; made by repeated rotation, with the rotation's cosine from square roots.
std::vector<Point> directions(int n, bool offset) {
    double c = 0, s = 1;              // a quarter turn
    // The half-angle formulas take 90 degrees to 45 for n = 8 (cosine 0.7071) and to 22.5 for n =
    // 16.
    for (int k = 4; k < n; k *= 2) {  // halve the angle
        const double c2 = std::sqrt((1 + c) / 2), s2 = std::sqrt((1 - c) / 2);
        c = c2;
        s = s2;
    }
    // Halving can't reach 30 degrees: for 12 the loop ends at 22.5, so its values are replaced.
    if (n == 12) {
        c = std::sqrt(3.0) / 2;
        s = 0.5;
    }
    Point d{1, 0};
    if (offset) {
        // Half a step by the same formulas: with n = 8 the first vector points 22.5 degrees off
        // the x axis.
        d = {std::sqrt((1 + c) / 2), std::sqrt((1 - c) / 2)};
    }
    std::vector<Point> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(d);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return out;
}

// The program's own charge symbol: a red disc with a white plus, a blue one with a white minus.
void charge_symbol(Canvas& c, double x, double y, double r, bool positive, std::uint8_t body) {
    c.dot(x, y, r, body);
    // Both scale with the disc, and the fixed 0.35 keeps the sign readable on small ones: r = 5
    // gives a half-width of 1.05 instead of 0.7. Arm and stroke together stay inside the disc.
    const double arm = r * 0.55, stroke = r * 0.14 + 0.35;
    c.line({x - arm, y}, {x + arm, y}, stroke, kWhite);
    if (positive) c.line({x, y - arm}, {x, y + arm}, stroke, kWhite);
}

// A tool picture's ground: white like the canvas, its grid dotted in light grey, a grey frame.
Canvas tool_ground() {
    Canvas c(80, 80, kWhite);
    for (int g = 9; g < 80; g += 10)
        for (int t = 1; t < 79; t += 3) {
            c.set(g, t, kLightGrey);
            c.set(t, g, kLightGrey);
        }
    // Drawn last, so the frame covers the grid line that falls on 79.
    for (int i = 0; i < 80; ++i) {
        c.set(i, 0, kGrey);
        c.set(0, i, kGrey);
        c.set(i, 79, kGrey);
        c.set(79, i, kGrey);
    }
    return c;
}

void field_lines(Canvas& c, const std::vector<Charge>& charges, int per_charge, bool offset,
                 double start_radius, double stroke, bool arrows, std::uint8_t ink) {
    for (const Charge& q : charges) {
        // Lines start at positive charges only and run along the field, so negative ones are met
        // as ends.
        if (q.q <= 0) continue;
        for (const Point d : directions(per_charge, offset)) {
            // start_radius is also the stop radius, so lines begin and end about the same distance
            // from a charge's centre.
            const auto line = trace(charges, {q.x + d.x * start_radius, q.y + d.y * start_radius},
                                    c.width(), start_radius);
            c.polyline(line, stroke, ink);
            // Short lines get no head. With the least size of 25, mid is 12 and the points 9 to 15
            // exist; the cap at 40 keeps the head within about 20 pixels of the start on long
            // lines.
            if (arrows && line.size() > 24) {
                const std::size_t mid = std::min<std::size_t>(line.size() / 2, 40);
                // The direction comes from points six steps apart, which evens out the bend of the
                // line at the head.
                const Point a = line[mid - 3], b = line[mid + 3];
                const double dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
                c.arrowhead(line[mid + 2], dx / l, dy / l, 6, 3.2, ink);
            }
        }
    }
}

// --- The pictures. ---------------------------------------------------------------------------

// Readout labels: 86 x 38 on the panel's grey. The readout's digit row covers columns 3..67 (to
// 47 with four digits) of rows 16..34, so the symbol sits in the strip above it and a small sign
// of its meaning to its right.
Canvas label_ground() { return Canvas(86, 38, kLightGrey); }

// The stroke begins at 70 - 0.9 = 69.1, clear of the digit row that ends at column 67.
void horizontal_arrow(Canvas& c, std::uint8_t ink) {
    c.arrow({70, 26}, {84, 26}, 0.9, 6, 3.5, ink);
}
// y grows downwards, so going from 34 to 18 points up.
void vertical_arrow(Canvas& c, std::uint8_t ink) { c.arrow({77, 34}, {77, 18}, 0.9, 6, 3.5, ink); }

Canvas label_x() {
    Canvas c = label_ground();
    // At scale 2 the letter's box takes rows 1 to 14, just above the digits that start at row 16.
    c.text(5, 1, "x", 2, kBlack);
    horizontal_arrow(c, kNavy);
    return c;
}

Canvas label_y() {
    Canvas c = label_ground();
    c.text(5, 1, "y", 2, kBlack);
    vertical_arrow(c, kNavy);
    return c;
}

Canvas label_v() {
    Canvas c = label_ground();
    c.text(5, 1, "V", 2, kBlack);
    // The ring reaches left to 77.5 - 6.4 = 71.1, clear of the digits; between ring and dot the
    // ground shows through.
    c.ring(77.5, 26, 4.6, 6.4, kBlue);
    c.dot(77.5, 26, 2.2, kRed);
    return c;
}

Canvas label_e() {
    Canvas c = label_ground();
    c.text(5, 1, "E", 2, kBlack);
    c.arrow({71, 33}, {84, 19}, 0.9, 6, 3.5, kGreen);
    return c;
}

Canvas label_ex() {
    Canvas c = label_ground();
    c.text(5, 1, "E", 2, kBlack);
    // The small letter's box covers rows 8 to 14, so it ends on the same row as the large E, like
    // a subscript.
    c.text(17, 8, "x", 1, kBlack);
    horizontal_arrow(c, kGreen);
    return c;
}

Canvas label_ey() {
    Canvas c = label_ground();
    c.text(5, 1, "E", 2, kBlack);
    c.text(17, 8, "y", 1, kBlack);
    vertical_arrow(c, kGreen);
    return c;
}

Canvas label_progress() {
    Canvas c = label_ground();
    // Four digits end at column 47: the percent sign takes the room to their right, and a
    // bar that fills shows in the strip above.
    c.text(60, 9, "%", 3, kBlack);
    // Each rectangle covers part of the one before: grey stays visible along the top and left, and
    // navy fills 25 of the 40 white columns.
    c.rect(5, 4, 46, 12, kGrey);
    c.rect(6, 5, 46, 12, kWhite);
    c.rect(6, 5, 31, 11, kNavy);
    return c;
}

Canvas tool_charges() {
    Canvas c = tool_ground();
    charge_symbol(c, 30, 31, 15, true, kRed);
    charge_symbol(c, 56, 56, 11, false, kBlue);
    return c;
}

Canvas tool_equipotential() {
    Canvas c = tool_ground();
    // The small negative charge only bends the curves; it gets no symbol.
    const std::vector<Charge> charges{{36, 40, 2}, {64, 52, -0.6}};
    // Pixels inside a level whose neighbour lies outside it: the closed curves round the charge.
    for (double level : {0.11, 0.2}) {
        for (int y = 1; y < 79; ++y)
            for (int x = 1; x < 79; ++x) {
                // Points below the level are skipped, so the curve is painted on its inner side.
                // Loops from 1 to 78 leave the frame alone.
                if (potential(charges, x + 0.5, y + 0.5) < level) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (potential(charges, x + dx + 0.5, y + dy + 0.5) < level) edge = true;
                if (edge) c.set(x, y, kBlue);
            }
    }
    charge_symbol(c, 36, 40, 8, true, kRed);
    return c;
}

Canvas tool_field_line() {
    Canvas c = tool_ground();
    const std::vector<Charge> charges{{20, 40, 1}, {60, 40, -1}};
    // The half-step offset keeps any line from starting straight along the axis between the
    // charges. Radius 7 is that of the symbols, which are drawn afterwards and cover the line
    // ends.
    field_lines(c, charges, 8, true, 7, 0.75, true, kGreen);
    charge_symbol(c, 20, 40, 7, true, kRed);
    charge_symbol(c, 60, 40, 7, false, kBlue);
    return c;
}

Canvas tool_test_charge() {
    Canvas c = tool_ground();
    charge_symbol(c, 20, 60, 9, true, kRed);
    c.arrow({36, 44}, {70, 10}, 1.6, 14, 7, kRed);
    // Drawn after the arrow, so the dot covers the shaft's start.
    c.dot(36, 44, 3.2, kBlack);
    return c;
}

// Moving a charge: the ring where it was, an arrow, and the charge at its new place.
Canvas tool_move_charge() {
    Canvas c = tool_ground();
    c.ring(23, 57, 8.5, 10.5, kGrey);
    // The tip lies 14.1 from the new centre, just outside the disc of radius 12.
    c.arrow({31, 49}, {46, 34}, 1.4, 10, 5, kBlack);
    charge_symbol(c, 56, 24, 12, true, kRed);
    return c;
}

Canvas busy_field_lines() {
    Canvas c = tool_ground();
    const std::vector<Charge> charges{{22, 28, 1.5}, {58, 30, -1}, {40, 60, -0.5}};
    field_lines(c, charges, 16, false, 6, 0.6, false, kGreen);
    charge_symbol(c, 22, 28, 6, true, kRed);
    charge_symbol(c, 58, 30, 6, false, kBlue);
    charge_symbol(c, 40, 60, 5, false, kBlue);
    return c;
}

// The potential map's own colours: twelve levels from black to magenta, then the charges'.
const std::vector<Color>& map_colors() {
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const std::vector<Color> colors = [] {
        std::vector<Color> out;
        for (int i = 0; i < 12; ++i) {
            // Whole-number steps of about 23: 0, 23, 46 and so on, with the last exactly 255.
            const auto level = static_cast<std::uint8_t>(i * 255 / 11);
            out.push_back({level, 0, level});
        }
        out.push_back({255, 0, 0});      // 12 red
        out.push_back({0, 0, 255});      // 13 blue
        out.push_back({255, 255, 255});  // 14 white
        out.push_back({128, 128, 128});  // 15 grey
        return out;
    }();
    return colors;
}

Canvas busy_potential_map() {
    Canvas c(80, 80, 0);
    const std::vector<Charge> charges{{26, 32, 1}, {56, 50, -1}};
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const double v = potential(charges, x + 0.5, y + 0.5);
            // Zero potential lands at 5.5 and is cut to level 5; 0.1 gives 11.5, held at 11, and
            // -0.1 gives -0.5, held at 0. Without the limits, high values would run into the
            // charge colours from 12 on, and the cast could go out of range.
            double level = 5.5 + v * 60;
            if (level < 0) level = 0;
            if (level > 11) level = 11;
            c.set(x, y, static_cast<std::uint8_t>(level));
        }
    for (int g = 9; g < 80; g += 10)
        for (int t = 1; t < 79; t += 3) {
            c.set(g, t, 15);
            c.set(t, g, 15);
        }
    // charge_symbol can't be used here: its kWhite is index 15, which is grey in this palette.
    // White is 14.
    c.dot(26, 32, 8, 12);
    c.line({21.6, 32}, {30.4, 32}, 1.5, 14);
    c.line({26, 27.6}, {26, 36.4}, 1.5, 14);
    c.dot(56, 50, 8, 13);
    c.line({51.6, 50}, {60.4, 50}, 1.5, 14);
    return c;
}

// The screen size stays 0, so encode_gif takes it from the image. Each index on the canvas needs
// an entry in colors.
std::vector<std::uint8_t> to_gif(const Canvas& c, const std::vector<Color>& colors) {
    GifFile file;
    file.global_table = colors;
    GifImage image;
    image.width = static_cast<std::uint16_t>(c.width());
    image.height = static_cast<std::uint16_t>(c.height());
    image.pixels = c.pixels();
    file.images.push_back(std::move(image));
    return encode_gif(file);
}

}  // namespace

// The cases must keep the order of picture_file_name. Case 11 alone pairs with map_colors; an
// unknown index gives an empty vector.
std::vector<std::uint8_t> make_picture(int index) {
    switch (index) {
        case 0: return to_gif(label_x(), kPanelColors);
        case 1: return to_gif(label_y(), kPanelColors);
        case 2: return to_gif(label_v(), kPanelColors);
        case 3: return to_gif(label_e(), kPanelColors);
        case 4: return to_gif(label_ex(), kPanelColors);
        case 5: return to_gif(label_ey(), kPanelColors);
        case 6: return to_gif(label_progress(), kPanelColors);
        case 7: return to_gif(tool_charges(), kPanelColors);
        case 8: return to_gif(tool_equipotential(), kPanelColors);
        case 9: return to_gif(tool_field_line(), kPanelColors);
        case 10: return to_gif(tool_test_charge(), kPanelColors);
        case 11: return to_gif(busy_potential_map(), map_colors());
        case 12: return to_gif(busy_field_lines(), kPanelColors);
        case 13: return to_gif(tool_move_charge(), kPanelColors);
        default: return {};
    }
}

// The names count from one: index 0 gives g001.gif. Outside the range the result is an empty
// string, not null, so callers can append it.
const char* picture_file_name(int index) {
    static const char* const kNames[kPictureCount] = {
        "g001.gif", "g002.gif", "g003.gif", "g004.gif", "g005.gif", "g006.gif", "g007.gif",
        "g008.gif", "g009.gif", "g010.gif", "g011.gif", "g012.gif", "g013.gif", "g014.gif"};
    return index >= 0 && index < kPictureCount ? kNames[index] : "";
}

}  // namespace gifgen
