// The program in a web browser: the window on the page's host, as the desktop runs it.

#include <sys/stat.h>

#include <emscripten.h>

#include "app/winmain.h"
#include "base/worker_pool.h"
#include "platform/host/web/web_host.h"
#include "resources/resources.h"

int main() {
    // The browser's file system starts with a mask that makes new files unreadable.
    ::umask(022);
#if !defined(__EMSCRIPTEN_PTHREADS__)
    // Without shared memory the long commands run on the program's one thread.
    poltrax::WorkerPool::Shared().ForceThreads(1);
#endif
    std::unique_ptr<Host> host = MakeWebHost();
    SetHost(host.get());
    const int status = WinMain(ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
    SetHost(nullptr);
    return status;
}
