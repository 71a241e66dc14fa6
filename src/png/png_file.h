#pragma once
// Pictures as PNG files: the canvas or the window's client surface written as 8-bit RGB, and
// read back (the tests compare what was written with reference pictures).

#include <string>

#include "base/failure.h"
#include "platform/gdi/gdi.h"

// The bitmap as the bytes of an 8-bit RGB PNG file.
poltrax::Result<std::string> EncodePng(const BitmapObject& bitmap);

// Writes the bitmap as an 8-bit RGB PNG, through the program's one safe writer
// (base/safe_write.h): a failed write leaves neither a partial file nor a damaged earlier one. The
// failure's text is one line that names the path.
poltrax::Result<> WritePng(const BitmapObject& bitmap, const std::string& path);

// Reads any PNG into a bitmap of 24-bit colours (alpha dropped over black, grey expanded).
// The failure's text is one line that names the path.
poltrax::Result<BitmapObject> ReadPng(const std::string& path);
