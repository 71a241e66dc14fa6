/*
 * Checks what callers of the shared WorkerPool rely on. RunInOrder passes item numbers to a work
 * callback, which may run on several threads, and to a consume callback, which must run on the
 * calling thread in item order. An optional number between the count and the callbacks limits how
 * far work may run ahead of consuming. The tests share one pool, so those that force a thread
 * count end by forcing 0, which brings back the default.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "base/worker_pool.h"

namespace {

using poltrax::WorkerPool;

class Threads : public testing::TestWithParam<int> {
protected:
    void SetUp() override { WorkerPool::Shared().ForceThreads(GetParam()); }
    void TearDown() override { WorkerPool::Shared().ForceThreads(0); }
};

TEST_P(Threads, EveryItemRunsOnceAndIsConsumedInOrderOnTheCaller) {
    WorkerPool& pool = WorkerPool::Shared();
    EXPECT_EQ(pool.Threads(), GetParam());
    const std::thread::id caller = std::this_thread::get_id();
    for (int count : {0, 1, 2, 3, 17, 1000}) {
        std::vector<std::atomic<int>> runs(count);
        // -1 marks an item whose work has not stored its result. No real result equals it, as v
        // starts at i and stays from 0 to 1000002.
        std::vector<long> result(count, -1);
        std::vector<int> consumed;
        bool off_caller = false;
        pool.RunInOrder(
            count,
            [&](int i) {
                // Uneven items, so later ones often finish first.
                long v = i;
                // Item 6 loops 12000 times and item 7 not at all, so 7 can be done well before 6
                // and must still wait its turn.
                for (int k = 0; k < (i % 7) * 2000; ++k) v = (v * 31 + k) % 1000003;
                result[i] = v;
                ++runs[i];
            },
            [&](int i) {
                if (std::this_thread::get_id() != caller) off_caller = true;
                // A failed ASSERT leaves only this callback, so the item is then missing from
                // consumed and the size check below fails too.
                ASSERT_EQ(runs[i].load(), 1) << "consumed before its work was done";
                ASSERT_NE(result[i], -1);
                consumed.push_back(i);
            });
        EXPECT_FALSE(off_caller);
        ASSERT_EQ(static_cast<int>(consumed.size()), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(consumed[i], i);
            EXPECT_EQ(runs[i].load(), 1) << "item " << i;
        }
    }
}

TEST_P(Threads, NoItemStartsMoreThanTheBoundAheadOfTheCaller) {
    WorkerPool& pool = WorkerPool::Shared();
    for (int ahead : {1, 3}) {
        std::atomic<int> consumed{0};
        std::atomic<int> beyond{0};
        std::vector<int> order;
        pool.RunInOrder(
            200, ahead,
            [&](int i) {
                // With ahead 3 and nothing consumed, items 0 to 2 may start and item 3 counts as
                // beyond. consumed only grows, so a late read cannot report an overrun that did
                // not happen.
                if (i >= consumed.load() + ahead) ++beyond;
                volatile int spin = 0;
                for (int k = 0; k < (i % 5) * 3000; ++k) spin = spin + k;
            },
            [&](int i) {
                order.push_back(i);
                consumed.store(i + 1);
            });
        EXPECT_EQ(beyond.load(), 0) << "ahead " << ahead;
        ASSERT_EQ(order.size(), 200u);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(order[i], i);
    }
}

INSTANTIATE_TEST_SUITE_P(OneToEight, Threads, testing::Range(1, 9));

TEST(WorkerPool, OneThreadWorksAndConsumesEachItemInTurn) {
    WorkerPool& pool = WorkerPool::Shared();
    pool.ForceThreads(1);
    std::vector<int> events;
    pool.RunInOrder(
        4, [&](int i) { events.push_back(i); }, [&](int i) { events.push_back(100 + i); });
    pool.ForceThreads(0);
    EXPECT_EQ(events, (std::vector<int>{0, 100, 1, 101, 2, 102, 3, 103}));
}

TEST(WorkerPool, ItemsRunAtTheSameTimeOnSeveralThreads) {
    // Each of the first two items waits for the other to have started: only two threads at
    // once get both through before the time runs out.
    WorkerPool& pool = WorkerPool::Shared();
    pool.ForceThreads(2);
    std::atomic<int> started{0};
    std::atomic<int> met{0};
    pool.RunInOrder(
        2,
        [&](int) {
            ++started;
            // The deadline keeps a single thread from waiting forever: the first item would give
            // up having seen 1, the second would see 2, and met would end at 1.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (started.load() < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            if (started.load() == 2) ++met;
        },
        [](int) {});
    pool.ForceThreads(0);
    EXPECT_EQ(met.load(), 2);
}

// One thread per core the process may run on, following its affinity from run to run.
TEST(WorkerPool, DefaultsToOneThreadPerCoreTheProcessMayUse) {
    if (std::getenv("POLTRAX_THREADS") != nullptr) GTEST_SKIP() << "POLTRAX_THREADS is set";
    WorkerPool& pool = WorkerPool::Shared();
    pool.ForceThreads(0);
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(pool.Threads(), CPU_COUNT(&all));
    EXPECT_EQ(poltrax::CoresOfProcess(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    // Read while this thread is held to one core, but compared after the full mask is back, so
    // that later tests are not left on that core.
    const int held = pool.Threads();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(pool.Threads(), CPU_COUNT(&all));
}

}  // namespace
