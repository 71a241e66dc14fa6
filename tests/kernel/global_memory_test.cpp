// Global memory: handles, locks, finding a block from its pointer, and the sizes refused.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

TEST(GlobalMemory, BlockLifecycle) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 1000u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(GlobalLock(h), p);  // movable blocks stay where they are
    EXPECT_EQ(GlobalLockCount(h), 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalHandle(p + 1), 0u);
    EXPECT_EQ(GlobalUnlock(h), TRUE);   // still locked once
    EXPECT_EQ(GlobalUnlock(h), FALSE);  // now unlocked
    EXPECT_EQ(GlobalUnlock(h), FALSE);  // never below zero
    EXPECT_EQ(GlobalLockCount(h), 0u);
    EXPECT_EQ(GlobalFree(h), 0u);
    // A freed handle names nothing any more, and is not handed out again.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalHandle(p), 0u);
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 1000);
    EXPECT_NE(again, h);
    GlobalFree(again);
}

TEST(GlobalMemory, LockedBlockIsStillFreed) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalHandle(p), 0u);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
}

TEST(GlobalMemory, RefusedRequests) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), 0u);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, GLOBAL_MAX_BYTES + 1), 0u);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), 0u);
    EXPECT_EQ(GlobalFree(0), 0u);  // 0 names no block: given back as it came
}

}  // namespace
