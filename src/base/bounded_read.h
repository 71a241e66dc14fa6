#pragma once
// Reading a whole file that is expected to be small, with a bound: a larger file, or a stream
// that never ends (a FIFO, a device), is refused once the bound is passed instead of being read
// on for ever. A write hold (base/safe_write.h) that has bytes for the name gives those.

#include <cstddef>
#include <string>

#include "base/failure.h"
#include "base/i18n.h"

namespace poltrax {

inline constexpr const char* kStepOpen = TrEnNoop("open the file");
inline constexpr const char* kStepRead = TrEnNoop("read the file");
// The reason when the file is larger than the bound (with kStepRead).
inline constexpr const char* kTooLarge = TrEnNoop("the file is larger than the program reads");

// The whole of the file at path, at most limit bytes.
Result<std::string> ReadFileBounded(const std::string& path, std::size_t limit);

}  // namespace poltrax
