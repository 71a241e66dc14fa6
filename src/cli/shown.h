#pragma once
// Text from the command line as the command line's messages show it: on one line, and short.
// A whole argument repeated in a message could be a megabyte long or hold line breaks; the
// message must stay one line that a person can read.

#include <string>
#include <string_view>

// The text with every control character shown as '?' and, when it is longer than kShownLength
// bytes, cut in the middle to its start and its end joined by "...". A cut never splits a UTF-8
// character.
std::string Shown(std::string_view text);

// Shown(text) in single quotes.
std::string Quoted(std::string_view text);

inline constexpr std::size_t kShownLength = 80;
