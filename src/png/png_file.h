#pragma once
// Pictures as PNG files: the canvas or the window's client surface written as 8-bit RGB, and
// read back (the tests compare what was written with reference pictures).

#include <string>

#include "platform/gdi/gdi.h"

// The bitmap as the bytes of an 8-bit RGB PNG file. On failure returns false with a one-line
// reason in *error.
bool EncodePng(const BitmapObject& bitmap, std::string* bytes, std::string* error);

// Writes the bitmap as an 8-bit RGB PNG. The picture goes first into a new file beside the
// target and is renamed over it only when complete, so a failed write leaves neither a partial
// file nor a damaged earlier one. On failure returns false with a one-line reason in *error.
bool WritePng(const BitmapObject& bitmap, const std::string& path, std::string* error);

// Reads any PNG into a bitmap of 24-bit colours (alpha dropped over black, grey expanded).
// On failure returns false with a one-line reason in *error and leaves *bitmap alone.
bool ReadPng(const std::string& path, BitmapObject* bitmap, std::string* error);
