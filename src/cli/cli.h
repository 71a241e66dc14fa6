#pragma once
// The command line: the program's pictures made as files, without a window on the screen.
//
//   poltrax --render ACTION... [-o CANVAS.png] [--window WINDOW.png]
//
// The actions are played, in order, as clicks and menu commands on the program's own main
// window running on the headless host; the outputs are written when all of them have run.
// Returns the process's exit status: 0 when every output was written, 2 for a malformed
// command line, an action the program refused, or an output that could not be written.

int RunCommandLine(int argc, char** argv);

#include <string>

#include "base/failure.h"

struct VectorPicture;

// How the command line writes a canvas as a PDF file (-o FILE.pdf): the bytes of a one-page
// PDF of the picture. Without one, as in a build without the desktop's drawing library, a PDF
// is refused before anything runs.
using PdfEncoder = poltrax::Result<std::string> (*)(const VectorPicture& picture);
void SetPdfEncoder(PdfEncoder encoder);
