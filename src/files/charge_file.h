#pragma once
// The charge-position file: the number of charges N on the first line, then one charge a line,
// in table order, as its canvas x and y in pixels and its charge q in elementary charges, each
// a decimal integer, separated by single spaces, every line ended by CR LF:
//
//   2\r\n             two charges
//   300 400 2\r\n     +2 at (300, 400)
//   500 400 -1\r\n    -1 at (500, 400)
//
// The reader accepts more than the writer produces: any white space, line ends included,
// before every number; anything after the count on its line and after a charge's third number
// on its line, however long; anything after the N-th charge. A CR before a line feed is part of
// the line end. A number is an optional sign and decimal digits; it ends at the first other
// character, and it must fit 16 bits signed, as the charge record does. The format has no
// byte-order mark, but some editors put the UTF-8 one at the start of every text file they
// save: the reader skips it there.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// One charge as the file holds it: the three fields of a charge record.
struct ChargePosition {
    std::int16_t x;
    std::int16_t y;
    std::int16_t q;
    friend bool operator==(const ChargePosition&, const ChargePosition&) = default;
};

enum class ChargeFileStatus {
    Complete,       // N charges read, N from 0 to the capacity
    Empty,          // nothing but white space: no count
    NoCount,        // the first thing is not a 16-bit integer: no count
    ReadError,      // the stream failed while it was read
    NegativeCount,  // N < 0: no charge read
    TooMany,        // N above the capacity: as many as fit read, the rest left out
    Ended,          // the file ends before the N-th charge
    NotANumber,     // something other than an integer where a number is expected
    OutOfRange,     // a number outside -32768..32767 where a charge's number is expected
};

struct ChargeFileContents {
    ChargeFileStatus status = ChargeFileStatus::Empty;
    bool counted = false;                 // N was read
    long announced = 0;                   // N, once it is read
    std::vector<ChargePosition> charges;  // the charges read, in file order
    int line = 0;                         // where the reading stopped on a fault, 1 the first
    std::string found;                    // the text found there instead of a number (cut short)
    std::size_t capacity = 0;             // the most charges the table takes
};

// True when the file gave no count, so that nothing read from it may replace the table.
inline bool GivesNoCharges(const ChargeFileContents& contents) { return !contents.counted; }

// Reads a charge file; never puts more than capacity charges into the result.
ChargeFileContents ReadChargeFile(std::istream& in, std::size_t capacity);

// Writes the charges exactly as the reader's format above describes.
void WriteChargeFile(std::ostream& out, std::span<const ChargePosition> charges);
