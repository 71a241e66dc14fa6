#pragma once
// The command line's output files. Each name given for an output is checked before the run:
// "-" is standard output; a symbolic link is followed to the file it leads to; a regular file
// must be one the user may write; a FIFO or character device is written into; a folder, a
// socket, a block device or a loop of links is refused. After the run every output goes
// through the program's safe writer (base/safe_write.h), all together: a failed run leaves
// every file that existed as it was and makes no new one.

#include <string>
#include <vector>

#include "base/failure.h"
#include "base/safe_write.h"

struct OutputTarget {
    std::string given;  // the name as given, for messages
    bool standard_output = false;
    poltrax::WriteTarget file;  // what the name leads to; unused for standard output
};

// Checks the name given for an output. The failure's text is the message.
poltrax::Result<OutputTarget> ResolveOutput(const std::string& given);

// Whether two checked outputs end in the same file (or both on standard output).
bool SameOutput(const OutputTarget& a, const OutputTarget& b);

struct Output {
    OutputTarget target;
    std::string bytes;
};

// Writes every output, or, on any failure, none: the files put in place are taken back and
// the files they replaced come back. The failure's text is the message.
poltrax::Result<> WriteOutputs(const std::vector<Output>& outputs);
