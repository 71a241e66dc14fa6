#include "files/charge_file.h"

#include <charconv>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

// How much of an unexpected word a message quotes, and what ends a quote cut short.
constexpr std::size_t kQuotedLength = 20;
constexpr std::string_view kCut = "\u2026";  // …

// Marks found as cut short: a character of several bytes split by the cut goes whole.
void MarkCut(std::string& found) {
    for (std::size_t back = 1; back <= 3 && back <= found.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(found[found.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) found.resize(found.size() - back);
        break;
    }
    found += kCut;
}

class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}

    enum class Got { Number, End, NotANumber, OutOfRange, Failed };

    // Skips white space, line ends included, then reads one integer of 16 bits. The number
    // ends at the first character that is not a digit, which is left for what follows.
    Got Number(long& value, std::string& found) {
        int c = in_.peek();
        while (c != EOF && IsSpace(c)) {
            Take();
            c = in_.peek();
        }
        if (c == EOF) return in_.bad() ? Got::Failed : Got::End;
        found.clear();
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            found.push_back(static_cast<char>(Take()));
            c = in_.peek();
        }
        if (c == EOF || !IsDigit(c)) {
            if (in_.bad()) return Got::Failed;
            QuoteWord(found);
            return Got::NotANumber;
        }
        // Held at a value beyond every 16-bit one, so that no run of digits can overflow.
        constexpr long kBeyond = 1L << 20;
        long magnitude = 0;
        bool cut = false;
        while (c != EOF && IsDigit(c)) {
            if (found.size() < kQuotedLength)
                found.push_back(static_cast<char>(c));
            else
                cut = true;
            Take();
            if (magnitude < kBeyond) magnitude = magnitude * 10 + (c - '0');
            c = in_.peek();
        }
        if (cut) MarkCut(found);
        if (in_.bad()) return Got::Failed;
        value = negative ? -magnitude : magnitude;
        if (value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            return Got::OutOfRange;
        return Got::Number;
    }

    // Skips the rest of the line, its line end included, whatever its length.
    void RestOfLine() {
        for (int c = in_.peek(); c != EOF; c = in_.peek())
            if (Take() == '\n') return;
    }

    int line() const { return line_; }

private:
    static bool IsSpace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    int Take() {
        int c = in_.get();
        if (c == '\n') ++line_;
        return c;
    }

public:
    // A UTF-8 byte-order mark at the very start, as some editors write, is skipped. Bytes that
    // begin like one and then differ start the first word, in partial.
    void SkipByteOrderMark(std::string& partial) {
        static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
        for (unsigned char byte : kMark) {
            if (in_.peek() != byte) return;
            partial.push_back(static_cast<char>(Take()));
        }
        partial.clear();
    }

    // The word that stands where a number should: up to the next white space, cut short.
    void QuoteWord(std::string& found) {
        int c = in_.peek();
        for (; c != EOF && !IsSpace(c) && found.size() < kQuotedLength; c = in_.peek())
            found.push_back(static_cast<char>(Take()));
        if (c != EOF && !IsSpace(c)) MarkCut(found);
    }

private:
    std::istream& in_;
    int line_ = 1;
};

ChargeFileStatus FaultOf(Reader::Got got) {
    switch (got) {
        case Reader::Got::End: return ChargeFileStatus::Ended;
        case Reader::Got::NotANumber: return ChargeFileStatus::NotANumber;
        case Reader::Got::OutOfRange: return ChargeFileStatus::OutOfRange;
        default: return ChargeFileStatus::ReadError;
    }
}

void WriteNumber(std::ostream& out, int value) {
    // Plain decimal whatever the stream's settings: no plus sign, no padding, no grouping.
    char text[12];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.write(text, r.ptr - text);
}

}  // namespace

ChargeFileContents ReadChargeFile(std::istream& in, std::size_t capacity) {
    ChargeFileContents contents;
    contents.capacity = capacity;
    Reader reader(in);
    long count = 0;
    std::string partial;
    reader.SkipByteOrderMark(partial);
    if (!partial.empty()) {
        // Not a mark after all: those bytes begin a word that is no count.
        contents.found = partial;
        reader.QuoteWord(contents.found);
        contents.status = ChargeFileStatus::NoCount;
        contents.line = reader.line();
        return contents;
    }
    switch (reader.Number(count, contents.found)) {
        case Reader::Got::Number: break;
        case Reader::Got::End: contents.status = ChargeFileStatus::Empty; return contents;
        case Reader::Got::Failed: contents.status = ChargeFileStatus::ReadError; return contents;
        default:
            contents.status = ChargeFileStatus::NoCount;
            contents.line = reader.line();
            return contents;
    }
    contents.counted = true;
    contents.announced = count;
    contents.found.clear();
    if (count < 0) {
        contents.status = ChargeFileStatus::NegativeCount;
        return contents;
    }
    reader.RestOfLine();
    const std::size_t wanted = static_cast<std::size_t>(count);
    const std::size_t readable = wanted < capacity ? wanted : capacity;
    while (contents.charges.size() < readable) {
        long value[3] = {};
        for (long& v : value) {
            Reader::Got got = reader.Number(v, contents.found);
            if (got != Reader::Got::Number) {
                contents.status = FaultOf(got);
                contents.line = reader.line();
                return contents;
            }
        }
        contents.found.clear();
        reader.RestOfLine();
        contents.charges.push_back({static_cast<std::int16_t>(value[0]),
                                    static_cast<std::int16_t>(value[1]),
                                    static_cast<std::int16_t>(value[2])});
    }
    contents.status = wanted > capacity ? ChargeFileStatus::TooMany : ChargeFileStatus::Complete;
    return contents;
}

void WriteChargeFile(std::ostream& out, std::span<const ChargePosition> charges) {
    WriteNumber(out, static_cast<int>(charges.size()));
    out.write("\r\n", 2);
    for (const ChargePosition& c : charges) {
        WriteNumber(out, c.x);
        out.put(' ');
        WriteNumber(out, c.y);
        out.put(' ');
        WriteNumber(out, c.q);
        out.write("\r\n", 2);
    }
}
