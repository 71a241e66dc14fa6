#pragma once
// Global memory: numbered blocks handed out by handle, with a lock count. A movable block never
// actually moves here, so the pointer that GlobalLock gives stays valid until the block is
// freed, and GlobalHandle finds the handle again from that pointer.

#include <cstdint>

#include "platform/gdi/wintypes.h"

// A handle names one live block; 0 is never a valid handle. A handle that was freed is not
// given out again, so a stale handle is simply refused.
using HGLOBAL = std::uint32_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// The largest block handed out, in bytes; a request for more, or for 0 bytes, gives 0.
constexpr DWORD GLOBAL_MAX_BYTES = 256u * 1024u * 1024u;

// A new block of at least `bytes` bytes (zeroed with GMEM_ZEROINIT), or 0 when it can't be had.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's memory, counting one more lock; null for a handle that names no block.
void* GlobalLock(HGLOBAL handle);
// Takes back one lock; the result is nonzero while the block stays locked.
BOOL GlobalUnlock(HGLOBAL handle);
// The handle of the block that starts at `pointer`, or 0.
HGLOBAL GlobalHandle(const void* pointer);
// Frees the block, locked or not; 0 on success, the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL handle);
// The size the block was asked with, or 0 for a handle that names no block.
DWORD GlobalSize(HGLOBAL handle);
// Locks taken on the block and not yet given back (0 for an unknown handle).
UINT GlobalLockCount(HGLOBAL handle);
