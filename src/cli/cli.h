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
