/*
 * Checks the text format for charges from both sides: what the writer puts out byte by byte, and
 * what the reader makes of good, damaged and cut files. Written and Read put string streams around
 * the two functions, so the tests compare plain strings and vectors. A table fixes the exact
 * status, charges and place of fault for chosen texts. Random files are then read both by the
 * reader and by a simple second reader, ReadByTheRules, and the two results must agree.
 */
#include "files/charge_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Status = ChargeFileStatus;

std::string Written(const std::vector<ChargePosition>& charges) {
    std::ostringstream out;
    WriteChargeFile(out, charges);
    return out.str();
}

// The default capacity of 50 is what the table and the round trip rely on: 50 charges fit exactly,
// and the table's file of 51 goes one over.
ChargeFileContents Read(const std::string& text, std::size_t capacity = 50) {
    std::istringstream in(text);
    return ReadChargeFile(in, capacity);
}

// Row i holds i, 2i and i % 11 - 5, so each row can be told from the others. Row 49 is 49 98 0,
// since 49 % 11 is 5; TableOfCases looks for it as the last charge kept.
std::string Rows(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::to_string(i) + " " + std::to_string(2 * i) + " " + std::to_string(i % 11 - 5) +
                "\r\n";
    return text;
}

TEST(ChargeFileWriter, WritesTheCountThenXYQPerLineEachEndedByCrLf) {
    EXPECT_EQ(Written({{300, 400, 2}, {500, 400, -1}}), "2\r\n300 400 2\r\n500 400 -1\r\n");
    EXPECT_EQ(Written({}), "0\r\n");
    EXPECT_EQ(Written({{-32768, 32767, 0}, {0, -7, 10}}), "2\r\n-32768 32767 0\r\n0 -7 10\r\n");
}

TEST(ChargeFileWriter, IgnoresTheStreamsNumberFormatting) {
    std::ostringstream out;
    // With these settings left in force 12 would come out as c and 400 as 190. The width would pad
    // the first number written, the count, with zeros.
    out << std::showpos << std::hex;
    out.width(8);
    out.fill('0');
    std::vector<ChargePosition> one{{12, 400, 3}};
    WriteChargeFile(out, one);
    EXPECT_EQ(out.str(), "1\r\n12 400 3\r\n");
}

TEST(ChargeFileReader, ReadsBackWhatTheWriterWrote) {
    // The x values run from -32768 (i = 0) to 31471 (i = 49), so the casts to 16 bits lose
    // nothing. q goes through -5 to 5.
    std::vector<ChargePosition> table;
    for (int i = 0; i < 50; ++i)
        table.push_back({static_cast<std::int16_t>(i * 1311 - 32768),
                         static_cast<std::int16_t>(799 - i),
                         static_cast<std::int16_t>(i % 11 - 5)});
    // No charges, one, and exactly the capacity: a full table must still be Complete and not
    // TooMany.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{50}}) {
        std::vector<ChargePosition> part(table.begin(), table.begin() + static_cast<long>(n));
        ChargeFileContents back = Read(Written(part));
        EXPECT_EQ(back.status, Status::Complete) << n;
        EXPECT_EQ(back.charges, part) << n;
    }
}

// One text and what reading it must give. The defaults let a row stop after the charges when
// nothing more is to be checked.
struct Case {
    const char* name;
    std::string text;
    Status status;
    std::vector<ChargePosition> charges;
    // Compared only when a count was read, so the rows for Empty and NoCount may leave it at 0 or
    // omit it.
    long announced = 0;
    int line = 0;  // checked for the faults that name a place
    // Left empty, it switches off the check of both line and found.
    std::string found = {};
};

const std::string kTail300(300, 'x');

std::vector<Case> Cases() {
    // The blank in front keeps the tail apart from the number before it: without it the count 1
    // followed by 9 would read as 19. The loop adds six characters at a time and stops at exactly
    // 300.
    const std::string digits_tail = " " + [] {
        std::string t;
        while (t.size() < 300) t += "9 8 7 ";
        return t;
    }();
    // Files that read whole come first, then the faults. In a fault row the charges are those
    // finished before it: "10 11" at the end of a file is dropped, as it lacks its q. The text
    // found starts where reading stopped, so 4.5 gives the number 4 and then the fault ".5". A run
    // of 40 nines is reported as its first 20 and an ellipsis. A count beyond 16 bits is NoCount,
    // while such a number in a charge is OutOfRange.
    return {
        {"example with CR LF",
         "2\r\n300 400 2\r\n500 400 -1\r\n",
         Status::Complete,
         {{300, 400, 2}, {500, 400, -1}},
         2},
        {"example with LF only",
         "2\n300 400 2\n500 400 -1\n",
         Status::Complete,
         {{300, 400, 2}, {500, 400, -1}},
         2},
        {"no line end after the last charge",
         "1\r\n300 400 2",
         Status::Complete,
         {{300, 400, 2}},
         1},
        {"zero charges", "0\r\n", Status::Complete, {}, 0},
        {"text after the count and after the third number",
         "2 ładunki\r\n300 400 2 dodatni\r\n500 400 -1; ujemny 7 7 7\r\n",
         Status::Complete,
         {{300, 400, 2}, {500, 400, -1}},
         2},
        {"text right after the third number",
         "1\n300 400 2abc 9 9\n",
         Status::Complete,
         {{300, 400, 2}},
         1},
        {"a charge's numbers over several lines",
         "2\n300\r\n\r\n   400\n\t2 reszta 5 5\n500 400\n-1\n",
         Status::Complete,
         {{300, 400, 2}, {500, 400, -1}},
         2},
        {"white space and blank lines before the count",
         "\r\n\n \t 1\n1 2 3\n",
         Status::Complete,
         {{1, 2, 3}},
         1},
        {"plus signs", "+1\n+10 +20 +3\n", Status::Complete, {{10, 20, 3}}, 1},
        {"q of 0, |q| above 5, positions off the canvas",
         "4\n400 400 0\n10 10 17\n-20 900 -9\n32767 -32768 32767\n",
         Status::Complete,
         {{400, 400, 0}, {10, 10, 17}, {-20, 900, -9}, {32767, -32768, 32767}},
         4},
        {"whatever follows the N-th charge",
         "1\n1 2 3\n4 5 6\nlist\x01\xff",
         Status::Complete,
         {{1, 2, 3}},
         1},
        {"a 300-character tail of digits after the count",
         "1" + digits_tail + "\r\n10 20 3\r\n",
         Status::Complete,
         {{10, 20, 3}},
         1},
        {"a 300-character tail after a third number",
         "2\n10 20 3" + digits_tail + "\n30 40 -4 " + kTail300 + "\r\n",
         Status::Complete,
         {{10, 20, 3}, {30, 40, -4}},
         2},

        {"empty", "", Status::Empty, {}},
        {"only white space", " \r\n\n\t", Status::Empty, {}},
        {"a word for the count", "\n\ndwa\n1 2 3\n", Status::NoCount, {}, 0, 3, "dwa"},
        {"a count beyond 16 bits", "70000\n1 2 3\n", Status::NoCount, {}, 0, 1, "70000"},
        {"a negative count", "-1\n1 2 3\n", Status::NegativeCount, {}, -1},
        {"ends before the N-th charge",
         "5\n1 2 3\n4 5 6\n7 8 9\n10 11",
         Status::Ended,
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
         5},
        {"a word for a number",
         "3\n1 2 3\n4 x5 6\n7 8 9\n",
         Status::NotANumber,
         {{1, 2, 3}},
         3,
         3,
         "x5"},
        {"a decimal point", "2\n1 2 3\n4.5 6 7\n", Status::NotANumber, {{1, 2, 3}}, 2, 3, ".5"},
        {"a sign alone", "1\n1 - 3\n", Status::NotANumber, {}, 1, 2, "-"},
        {"a number beyond 16 bits",
         "2\n1 2 3\n4 40000 6\n",
         Status::OutOfRange,
         {{1, 2, 3}},
         2,
         3,
         "40000"},
        {"a number below 16 bits", "1\n-32769 0 1\n", Status::OutOfRange, {}, 1, 2, "-32769"},
        {"a run of digits that overflows every integer",
         "1\n1 2 " + std::string(40, '9'),
         Status::OutOfRange,
         {},
         1,
         2,
         std::string(20, '9') + "\u2026"},
        {"51 charges announced and given", "51\r\n" + Rows(51), Status::TooMany, {}, 51},
    };
}

TEST(ChargeFileReader, TableOfCases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ChargeFileContents got = Read(c.text);
        EXPECT_EQ(got.status, c.status);
        // The TooMany row lists no charges of its own; the size and the last charge kept, row 49
        // of Rows, stand in for them.
        if (c.status == Status::TooMany) {
            ASSERT_EQ(got.charges.size(), 50u);
            EXPECT_EQ(got.charges.back(), (ChargePosition{49, 98, 0}));
        } else {
            EXPECT_EQ(got.charges, c.charges);
        }
        // A negative count is still a count that was read, so that row expects counted to be true
        // and announced to be -1.
        const bool counted = c.status != Status::Empty && c.status != Status::NoCount;
        EXPECT_EQ(got.counted, counted);
        // GivesNoCharges must not hold once a count was read, even where the list came out empty.
        EXPECT_FALSE(GivesNoCharges(got) && got.counted);
        if (counted) {
            EXPECT_EQ(got.announced, c.announced);
        }
        if (!c.found.empty()) {
            EXPECT_EQ(got.line, c.line);
            EXPECT_EQ(got.found, c.found);
        }
    }
}

TEST(ChargeFileReader, NeverHoldsMoreThanItsCapacity) {
    // Four are announced and given with room for two: the first two stay and the rest is reported,
    // not stored.
    ChargeFileContents got = Read("4\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n", 2);
    EXPECT_EQ(got.status, Status::TooMany);
    EXPECT_EQ(got.charges, (std::vector<ChargePosition>{{1, 1, 1}, {2, 2, 2}}));
    // A file cut short before the capacity is reached is a fault, not a long file.
    got = Read("400\n1 1 1\n2 2 2\n", 50);
    // The announced 400 is above the capacity too, yet the text ends after two charges, so the end
    // decides the status.
    EXPECT_EQ(got.status, Status::Ended);
    EXPECT_EQ(got.charges.size(), 2u);
}

// A stream that gives its text, then fails as a disk does.
class FailingBuffer : public std::streambuf {
public:
    // The read area points into the member text_, not the argument. It holds only while text_ is
    // left unchanged and the object is not copied, as a copy's pointers would still lead to the
    // first object's text.
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called when the read area is used up. The input functions of std::istream catch the
    // exception and set badbit, which sets this failure apart from a plain end of file.
    int_type underflow() override { throw std::runtime_error("the disk went away"); }

private:
    std::string text_;
};

TEST(ChargeFileReader, AFailingStreamIsAReadErrorNotAnEnd) {
    // Fails while blanks before the count are still being skipped, so nothing at all was read.
    FailingBuffer before("  ");
    std::istream in1(&before);
    ChargeFileContents got = ReadChargeFile(in1, 50);
    EXPECT_EQ(got.status, Status::ReadError);
    EXPECT_TRUE(GivesNoCharges(got));

    // Fails inside the second charge. The first is kept, and the half-read 4 5 must not appear.
    FailingBuffer after("3\n1 2 3\n4 5");
    std::istream in2(&after);
    got = ReadChargeFile(in2, 50);
    EXPECT_EQ(got.status, Status::ReadError);
    EXPECT_FALSE(GivesNoCharges(got));
    EXPECT_EQ(got.charges, (std::vector<ChargePosition>{{1, 2, 3}}));
}

// The reading rules told again with the stream's own integer extraction: white space skipped
// before every number, the rest of the line skipped after the count and after each third
// number, a 16-bit count, at most capacity charges, and only the charges read whole kept.
struct Expected {
    bool counted = false;
    std::vector<ChargePosition> charges;
};

// Gives only what can be compared, whether a count was read and the charges, but no status. A
// negative count leaves counted true and skips the loop.
Expected ReadByTheRules(const std::string& text, std::size_t capacity) {
    std::istringstream in(text);
    Expected out;
    auto number = [&in](long& v) {
        in >> v;
        // Extraction itself fails on text that is no number or does not fit a long; the comparison
        // rejects values such as 40000 that fit a long but not 16 bits.
        return !in.fail() && v >= -32768 && v <= 32767;
    };
    long n = 0;
    if (!number(n)) return out;
    out.counted = true;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    for (long i = 0; i < n && out.charges.size() < capacity; ++i) {
        long x, y, q;
        // The first number that fails ends the reading, and the charge it belongs to is not added.
        if (!number(x) || !number(y) || !number(q)) break;
        // At the end of the text this may leave the stream failed, but the three numbers are
        // already checked, so a last charge without a line end is still kept. The next call to
        // number then fails.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        out.charges.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                               static_cast<std::int16_t>(q)});
    }
    return out;
}

TEST(ChargeFileReader, RandomFilesReadAsTheRulesSay) {
    // The seed is fixed so that a failing file comes back on the next run.
    std::mt19937 random(1250);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<std::string> space = {" ", "  ", "\t", "\r\n", "\n", "\r\n\r\n  ", " \n\t"};
    // What may follow a number on its line: nothing, text after a blank, or text that cannot
    // continue the number.
    const std::vector<std::string> tail = {"",   "",    " x", " 12 34 56", "abc",     ";-7",
                                           ".5", " \t", "+",  " -",        "\x01\xff"};
    for (int n = 0; n < 3000; ++n) {
        std::string text = pick(0, 3) == 0 ? space[pick(0, space.size() - 1)] : "";
        // One count in ten is drawn from -3 to 60, which covers negative counts and counts above
        // the capacity of 50.
        const int count = pick(0, 9) == 0 ? pick(-3, 60) : pick(0, 8);
        text +=
            (pick(0, 5) == 0 ? "+" : "") + std::to_string(count) + tail[pick(0, tail.size() - 1)];
        text += pick(0, 3) == 0 ? "\n" : "\r\n";
        // Up to two charges fewer or more than announced, so files end early, fit, or go on after
        // the last charge.
        const int given = count + pick(-2, 2);
        for (int c = 0; c < given; ++c) {
            for (int k = 0; k < 3; ++k) {
                if (k > 0) text += pick(0, 4) == 0 ? space[pick(0, space.size() - 1)] : " ";
                // Now and then something that is no number, or a number beyond 16 bits.
                const int fault = pick(0, 400);
                // Without a fault x and y reach 40000 either way, so some are beyond 16 bits as
                // well. The division by 4000 keeps q within -10 to 10.
                text += fault == 0   ? "x"
                        : fault == 1 ? "40000"
                        : fault == 2 ? "- 3"
                                     : std::to_string(pick(-40000, 40000) / (k == 2 ? 4000 : 1));
            }
            text += tail[pick(0, tail.size() - 1)] + (pick(0, 3) == 0 ? "\n" : "\r\n");
        }
        // One file in six is cut at any length, even to nothing. A cut inside a number can leave a
        // shorter valid one, which both readers must take alike.
        if (pick(0, 5) == 0) text.resize(pick(0, static_cast<int>(text.size())));
        const std::size_t capacity = pick(0, 3) == 0 ? 5 : 50;
        const Expected want = ReadByTheRules(text, capacity);
        const ChargeFileContents have = Read(text, capacity);
        ASSERT_EQ(have.counted, want.counted) << text;
        ASSERT_EQ(have.charges, want.charges) << text;
    }
}

}  // namespace
