#include "cli/shown.h"

namespace {

constexpr std::string_view kCut = "...";
// Of what is shown of a long text, this much is its end; the rest is its start.
constexpr std::size_t kShownEnd = 24;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The largest boundary at or before at that does not fall inside a UTF-8 character.
std::size_t BoundaryBefore(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) --at;
    return at;
}

// The smallest boundary at or after at.
std::size_t BoundaryAfter(std::string_view text, std::size_t at) {
    while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

void AppendVisible(std::string& to, std::string_view text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        to += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
}

}  // namespace

std::string Shown(std::string_view text) {
    std::string shown;
    if (text.size() <= kShownLength) {
        AppendVisible(shown, text);
        return shown;
    }
    std::size_t start = BoundaryBefore(text, kShownLength - kShownEnd - kCut.size());
    std::size_t end = BoundaryAfter(text, text.size() - kShownEnd);
    AppendVisible(shown, text.substr(0, start));
    shown += kCut;
    AppendVisible(shown, text.substr(end));
    return shown;
}

std::string Quoted(std::string_view text) { return "'" + Shown(text) + "'"; }
