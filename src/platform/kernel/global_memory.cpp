/*
 * Hands out heap memory under numbers and finds a block again from its number or its start
 * address. One table behind one mutex holds both directions, and a block enters and leaves the two
 * maps together. A lock count is kept for callers to ask about, but it doesn't hold back a free.
 */
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/kernel/kernel.h"

namespace {

struct Block {
    void* memory = nullptr;
    DWORD bytes = 0;
    UINT locks = 0;
};

// Handles count up and are never reused, so a freed handle stays unknown rather than naming
// somebody else's block.
struct Table {
    std::mutex mutex;
    HGLOBAL next = 1;
    std::unordered_map<HGLOBAL, Block> blocks;
    std::unordered_map<const void*, HGLOBAL> by_pointer;
};

Table& table() {
    static Table* t = new Table;  // never destroyed: blocks may be freed by static destructors
    return *t;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes == 0 || bytes > GLOBAL_MAX_BYTES) return 0;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (t.next == 0) return 0;  // every handle has been used once
    void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (memory == nullptr) return 0;
    try {
        HGLOBAL handle = t.next;
        t.blocks.emplace(handle, Block{memory, bytes, 0});
        t.by_pointer.emplace(memory, handle);
        // Counted up only once both entries are in, so the handler below can still find the
        // half-made block under t.next. After handle 4294967295 this wraps to 0, which the check
        // above refuses from then on.
        ++t.next;
        return handle;
    } catch (const std::bad_alloc&) {
        // Does nothing if the first insertion was the one that threw. The pointer map needs no
        // undoing, as its insertion is the last step that can throw.
        t.blocks.erase(t.next);
        std::free(memory);
        return 0;
    }
}

void* GlobalLock(HGLOBAL handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(handle);
    if (it == t.blocks.end()) return nullptr;
    ++it->second.locks;
    return it->second.memory;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(handle);
    if (it == t.blocks.end() || it->second.locks == 0) return FALSE;
    --it->second.locks;
    // After two locks the first unlock gives TRUE (one left) and the second FALSE. FALSE also
    // comes back for an unknown or unlocked handle, so it doesn't tell success from failure.
    return it->second.locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalHandle(const void* pointer) {
    if (pointer == nullptr) return 0;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.by_pointer.find(pointer);
    return it == t.by_pointer.end() ? 0 : it->second;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(handle);
    if (it == t.blocks.end()) return handle;
    // Must go along with the block: the heap may give the same address out again, and a stale
    // entry would keep the new handle from being stored.
    t.by_pointer.erase(it->second.memory);
    std::free(it->second.memory);
    t.blocks.erase(it);
    return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(handle);
    return it == t.blocks.end() ? 0 : it->second.bytes;
}

UINT GlobalLockCount(HGLOBAL handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(handle);
    return it == t.blocks.end() ? 0 : it->second.locks;
}
