#pragma once
// The program's version, from the build's project version, and the platform it was built for,
// as the About box and the command line name them.

namespace poltrax {

#ifndef POLTRAX_VERSION
#error "POLTRAX_VERSION comes from the build"
#endif
inline constexpr const char* kVersion = POLTRAX_VERSION;

}  // namespace poltrax
