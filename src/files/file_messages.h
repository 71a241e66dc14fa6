#pragma once
// What the user is told when a charge file cannot be read or written, in the user's language.
// Every text names the file.

#include <cstddef>
#include <string>

#include "base/failure.h"
#include "files/charge_file.h"

// The captions of the boxes: a command that did nothing, and a load that read only part.
// Both in the user's language.
const char* FileErrorCaption();
const char* FileWarningCaption();

// The last line of a message about a file that replaced nothing, as the window says it, and as
// the command line (which has no screen) says it instead.
std::string ScreenUnchanged();
std::string PlacedUnchanged();

// Why the file could not be read, or how much of it was: empty when every charge was read.
std::string LoadReport(const ChargeFileContents& contents, const std::string& name);

// The file could not be opened for reading; error is the system's error number.
std::string OpenFailure(const std::string& name, int error);

// The file is larger than limit bytes, more than any charge file holds.
std::string TooLargeFailure(const std::string& name, std::size_t limit);

// Reading the file failed before a count was read; error is the system's error number.
std::string ReadFailure(const std::string& name, int error);

// Saving failed for the reason given; kept_old says that a file of that name was there before
// and is untouched.
std::string SaveFailure(const std::string& name, const std::string& reason, bool kept_old);

// The safe writer's failure (base/safe_write.h) in the words of the boxes: why the save failed.
std::string WriteFailureText(const poltrax::Failure& failure);

// Why a file read whole with a bound (ReadFileBounded) could not be read: too large, not
// opened, or not read.
std::string BoundedReadFailure(const std::string& name, const poltrax::Failure& failure,
                               std::size_t limit);

// A system error number as a short phrase in the user's language.
std::string SystemErrorText(int error);
