#pragma once
// Pictures as SVG files: the figures a recording context kept (vector_picture.h) written as
// the shapes they are, so that a picture rendered at its own size shows the pixels the canvas
// shows and stays sharp when enlarged. Strokes are one pixel wide through pixel centres with
// square ends; images (a shading, whatever was kept as pixels) are embedded as PNG and drawn
// without smoothing.

#include <string>

#include "platform/gdi/vector_picture.h"

// The picture as the bytes of an SVG file. On failure returns false with a one-line reason in
// *error.
bool EncodeSvg(const VectorPicture& picture, std::string* bytes, std::string* error);
