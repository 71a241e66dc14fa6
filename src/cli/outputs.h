#pragma once
// The command line's output files. Each name given for an output is checked before the run:
// "-" is standard output; a symbolic link is followed to the file it leads to, which is the one
// replaced; an existing file must be a regular file the user may write. After the run every
// output is first written beside its target and only when all of them were written are they
// put in place, so a failed run leaves every file that existed as it was and no new one.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct OutputTarget {
    std::string given;  // the name as given, for messages
    bool standard_output = false;
    // The file the bytes go to, absolute, its folder without links; empty for standard output.
    std::string path;
    // Whether that file existed when it was checked, and which one it was.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// Checks the name given for an output; the reason for refusing it, or nothing when it will do.
std::optional<std::string> ResolveOutput(const std::string& given, OutputTarget& target);

// Whether two checked outputs end in the same file (or both on standard output).
bool SameOutput(const OutputTarget& a, const OutputTarget& b);

struct Output {
    OutputTarget target;
    std::string bytes;
};

// Writes every output, or, on any failure, none: the files put in place are taken back, the
// files they replaced come back, and the reason is returned. A replaced file's permissions go
// to its successor; a new file gets what the umask allows.
std::optional<std::string> WriteOutputs(const std::vector<Output>& outputs);
