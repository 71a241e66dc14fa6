#pragma once
// The small steps of writing a file whole and safely, shared by everything that saves: a new
// file's permissions under the process's mask, a write that goes on until every byte is out,
// and the sync of a folder's entries after a rename.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace poltrax {

// The permissions a file made with 0666 gets under the process's mask.
mode_t NewFileMode();

// Writes every byte to fd, going on after interruptions; false, with errno set, on an error.
bool WriteAll(int fd, std::string_view bytes);

// After a rename the folder's own entry must reach the disk too; a failure there no longer
// puts the new contents at risk of being half-written, so it is not reported.
void SyncFolder(const std::string& folder);

}  // namespace poltrax
