#pragma once
// Pictures as SVG files: the figures a recording context kept (vector_picture.h) written as
// the shapes they are, so that a picture rendered at its own size shows the pixels the canvas
// shows and stays sharp when enlarged. Strokes are one pixel wide through pixel centres with
// square ends; images (a shading, whatever was kept as pixels) are embedded as PNG and drawn
// without smoothing.

#include <string>

#include "base/failure.h"
#include "platform/gdi/vector_picture.h"

// The picture as the bytes of an SVG file.
poltrax::Result<std::string> EncodeSvg(const VectorPicture& picture);
