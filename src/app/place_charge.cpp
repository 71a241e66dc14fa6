#include "app/place_charge.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/i18n.h"

namespace {

constexpr int kCanvasCentre = 400;
constexpr int kPixelsPerGridUnit = 50;
constexpr int kLowestPixel = 0;
constexpr int kHighestPixel = 800;
constexpr int kLowestCharge = -5;
constexpr int kHighestCharge = 5;
// Beyond this many digits a number is out of every range here; it is not read further.
constexpr int kMostDigits = 9;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A decimal number read exactly: sign, whole part, and the fraction's digits as typed.
struct Decimal {
    bool negative = false;
    std::int64_t whole = 0;
    std::string fraction;
    bool too_long = false;
    // The value in hundredths, when the fraction has no nonzero digit beyond the second.
    std::optional<std::int64_t> hundredths() const {
        for (std::size_t i = 2; i < fraction.size(); ++i)
            if (fraction[i] != '0') return std::nullopt;
        std::int64_t h = whole * 100;
        if (fraction.size() > 0) h += (fraction[0] - '0') * 10;
        if (fraction.size() > 1) h += fraction[1] - '0';
        return negative ? -h : h;
    }
    bool has_fraction() const { return fraction.find_first_not_of('0') != std::string::npos; }
};

std::optional<Decimal> ReadDecimal(std::string_view text) {
    Decimal d;
    // A minus sign as typographers write it, pasted from elsewhere, counts as the plain one.
    constexpr std::string_view kMinusSign = "\xE2\x88\x92";
    if (text.substr(0, kMinusSign.size()) == kMinusSign) {
        d.negative = true;
        text.remove_prefix(kMinusSign.size());
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        d.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int digits = 0, whole_digits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (point) {
                d.fraction += c;
            } else if (++whole_digits <= kMostDigits) {
                d.whole = d.whole * 10 + (c - '0');
            } else {
                d.too_long = true;
            }
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return d;
}

// One coordinate field: the canvas pixel it asks for, or the problem with it.
std::optional<int> ReadCoordinate(const std::string& field, const char* name, bool vertical,
                                  PlaceUnit unit, std::vector<std::string>& problems) {
    const std::string_view text = Trimmed(field);
    const std::string n = name;
    if (text.empty()) {
        // TRANSLATORS: %1 is the coordinate, x or y, of the placing dialog.
        problems.push_back(Fill(Tr("Podaj %1."), n));
        return std::nullopt;
    }
    const std::optional<Decimal> d = ReadDecimal(text);
    if (!d) {
        problems.push_back(unit == PlaceUnit::Grid ? Fill(Tr("%1 musi być liczbą, np. 1,5."), n)
                                                   : Fill(Tr("%1 musi być liczbą, np. 475."), n));
        return std::nullopt;
    }
    if (unit == PlaceUnit::Pixels) {
        if (d->has_fraction()) {
            problems.push_back(Fill(Tr("%1 w pikselach musi być liczbą całkowitą."), n));
            return std::nullopt;
        }
        const std::int64_t pixel = d->negative ? -d->whole : d->whole;
        if (d->too_long || pixel < kLowestPixel || pixel > kHighestPixel) {
            problems.push_back(Fill(Tr("%1 musi leżeć między 0 a 800 pikseli."), n));
            return std::nullopt;
        }
        return static_cast<int>(pixel);
    }
    const std::int64_t most = (kHighestPixel - kCanvasCentre) / kPixelsPerGridUnit;
    if (d->too_long || d->whole > most || (d->whole == most && d->has_fraction())) {
        problems.push_back(Fill(Tr("%1 musi leżeć między -8 a 8."), n));
        return std::nullopt;
    }
    // One pixel is 0.02 of a grid unit: a point between two pixels cannot be placed.
    const std::optional<std::int64_t> h = d->hundredths();
    if (!h || *h % 2 != 0) {
        problems.push_back(Fill(Tr("%1 musi być wielokrotnością 0,02 (jednego piksela)."), n));
        return std::nullopt;
    }
    const int offset = static_cast<int>(*h / 2);
    return vertical ? kCanvasCentre - offset : kCanvasCentre + offset;
}

std::optional<int> ReadCharge(const std::string& field, std::vector<std::string>& problems) {
    const std::string_view text = Trimmed(field);
    if (text.empty()) {
        problems.push_back(Tr("Podaj ładunek."));
        return std::nullopt;
    }
    const std::optional<Decimal> d = ReadDecimal(text);
    if (!d || d->has_fraction() || (text.find_first_of(".,") != std::string_view::npos)) {
        problems.push_back(Tr("Ładunek musi być liczbą całkowitą ładunków elementarnych."));
        return std::nullopt;
    }
    const std::int64_t q = d->negative ? -d->whole : d->whole;
    if (d->too_long || q < kLowestCharge || q > kHighestCharge) {
        problems.push_back(Tr("Ładunek musi leżeć między -5 a 5."));
        return std::nullopt;
    }
    if (q == 0) {
        problems.push_back(Tr("Ładunek nie może być zerem."));
        return std::nullopt;
    }
    return static_cast<int>(q);
}

std::string GridText(int pixel, bool vertical) {
    const int offset = vertical ? kCanvasCentre - pixel : pixel - kCanvasCentre;
    const int hundredths = offset * 2;
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    const int rest = magnitude % 100;
    if (rest != 0) {
        // TRANSLATORS: the decimal separator the placing dialog writes a point with (both a
        // point and a comma are read).
        text += Tr(",");
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

}  // namespace

PlaceChargeCheck CheckPlaceCharge(const PlaceChargeFields& fields) {
    PlaceChargeCheck check;
    const std::optional<int> x = ReadCoordinate(fields.x, "x", false, fields.unit, check.problems);
    const std::optional<int> y = ReadCoordinate(fields.y, "y", true, fields.unit, check.problems);
    const std::optional<int> q = ReadCharge(fields.q, check.problems);
    if (check.ok()) {
        check.x = *x;
        check.y = *y;
        check.q = *q;
    }
    return check;
}

std::string ConvertPlaceCoordinate(const std::string& text, bool vertical, PlaceUnit from,
                                   PlaceUnit to) {
    if (from == to) return text;
    std::vector<std::string> problems;
    const std::optional<int> pixel =
        ReadCoordinate(text, vertical ? "y" : "x", vertical, from, problems);
    if (!pixel) return text;
    return to == PlaceUnit::Pixels ? std::to_string(*pixel) : GridText(*pixel, vertical);
}

int SnapToLattice(int canvas_coordinate) {
    // Rounding to nearest through floor division, so that the lattice runs on evenly through 0.
    const int half = LATTICE_STEP / 2;
    const int shifted = canvas_coordinate + half;
    int quotient = shifted / LATTICE_STEP;
    if (shifted % LATTICE_STEP != 0 && shifted < 0) --quotient;
    return quotient * LATTICE_STEP;
}
