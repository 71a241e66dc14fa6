// Feeds arbitrary bytes to the charge-file reader through a memory stream: no input may crash
// it, hang it or touch memory it does not own, and every reading keeps its promises: never more
// charges than fit, none from a file without a count, all of them when it says complete, the
// same first charges whatever the capacity, and charges that the writer writes and the reader
// reads back unchanged. The message for the reading is made too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/charge_file.h"
#include "files/file_messages.h"

namespace {

ChargeFileContents Read(const std::string& text, std::size_t capacity) {
    std::istringstream in(text, std::ios::in | std::ios::binary);
    return ReadChargeFile(in, capacity);
}

void Check(bool kept) {
    if (!kept) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const ChargeFileContents whole = Read(text, 50);
    Check(whole.charges.size() <= 50);
    Check(whole.counted || whole.charges.empty());
    Check(whole.status != ChargeFileStatus::Complete ||
          static_cast<long>(whole.charges.size()) == whole.announced);
    Check(whole.status != ChargeFileStatus::TooMany ||
          (whole.charges.size() == 50 && whole.announced > 50));

    const ChargeFileContents few = Read(text, 3);
    Check(few.charges.size() <= 3 && few.charges.size() <= whole.charges.size());
    for (std::size_t i = 0; i < few.charges.size(); ++i) Check(few.charges[i] == whole.charges[i]);

    std::ostringstream written;
    WriteChargeFile(written, whole.charges);
    const ChargeFileContents again = Read(written.str(), 50);
    Check(again.status == ChargeFileStatus::Complete && again.charges == whole.charges);

    const std::string report = LoadReport(whole, "zbior.ped");
    Check(report.empty() == (whole.status == ChargeFileStatus::Complete));
    return 0;
}
