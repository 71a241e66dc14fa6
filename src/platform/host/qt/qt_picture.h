#pragma once
// Vector pictures (vector_picture.h) on Qt's painter: for the printer and for PDF files, which
// the command line writes through this host's drawing library without any display.

#include <string>

#include "base/failure.h"
#include "platform/gdi/vector_picture.h"

class QPainter;
class QRectF;

// Paints the picture scaled into target, the picture's pixel (0, 0) at its top-left.
void PaintVectorPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target);

// The picture as the bytes of a one-page PDF file, the page the picture's size at 96 pixels
// per inch. Works without a display: where no Qt application runs, one is made on the
// offscreen platform for as long as this takes.
poltrax::Result<std::string> EncodePdf(const VectorPicture& picture);
