// The one host of the process.

#include "platform/user/host.h"

#include <cstdio>
#include <cstdlib>

namespace {
Host* g_host = nullptr;
}

Host& CurrentHost() {
    if (!g_host) {
        // Every window service goes through the host; running without one is a mistake of the
        // caller, never a state to carry on in.
        std::fputs("poltrax: no host set before the window layer was used (SetHost)\n", stderr);
        std::abort();
    }
    return *g_host;
}

void SetHost(Host* host) { g_host = host; }
