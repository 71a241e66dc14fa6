#pragma once
// Writing a file whole or not at all. The bytes go into a new file beside the target, are
// flushed to the disk, and only then is the new file renamed over the target; on any failure the
// new file is removed and whatever was at the target stays as it was.

#include <optional>
#include <string>
#include <string_view>

struct ReplaceFailure {
    std::string reason;  // a short Polish phrase for a message
    bool kept_old;       // a file of that name was there and is untouched
};

// Puts bytes at path, a new file there taking the permissions a new file gets, a file that was
// there keeping its permissions. A link at path is followed: the file it names is replaced.
// Empty on success.
std::optional<ReplaceFailure> ReplaceFileContents(const std::string& path, std::string_view bytes);
