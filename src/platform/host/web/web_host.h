#pragma once
// The host in a web browser. The program runs off the page's own thread: on a thread of its
// own where the page is cross-origin isolated (shared memory), else in a worker of its own,
// where it waits for input asynchronously. Either way it blocks in wait_for_input as on the
// desktop, and the page (page/poltrax.js) only shows what it is sent and sends what the user
// does:
//   - the client surface, with the scroll bars drawn over it as the command line's window
//     picture has them, into <canvas id="client"> at one canvas pixel a client pixel;
//   - the menu bar as HTML, whose entries post WM_COMMAND;
//   - pointer events as mouse messages (the page makes a held touch the right button), and
//     presses on the bars as the bars' own scroll actions;
//   - message boxes and the file dialogs as <dialog>s; a file chosen to be loaded is put into
//     the program's file system first; a file the program saved goes to the page as a
//     download once the command that wrote it has ended;
//   - the clipboard picture, and the cursor.

#include <memory>

#include "platform/user/host.h"

std::unique_ptr<Host> MakeWebHost();
