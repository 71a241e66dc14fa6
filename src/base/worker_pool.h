#pragma once
// Threads for the long commands: a pool made once for the process, one thread per core the
// process may run on (the calling thread counts as one of them), that runs a command's independent
// items (columns of the map, lines of the field-line picture) and hands each result back to the
// calling thread in the items' own order. Only the calling thread draws or shows anything, so
// what reaches the canvas and the screen, and in what order, is what one thread doing the items
// one after another would give.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace poltrax {

// The number of processor cores this process may run on, at least 1.
int CoresOfProcess();

class WorkerPool {
public:
    // The process's pool, made on first use.
    static WorkerPool& Shared();

    // The number of threads a run uses, the caller's included: by default one per core the
    // process may run on (its CPU affinity, read anew for every run, so that a process held
    // to fewer cores runs no more threads than help), at most the number in the environment
    // variable POLTRAX_THREADS when it holds one from 1 to 256. ForceThreads(n) with n from 1
    // upwards sets it for the runs that follow, whatever the process may use (tests run every
    // count from 1 to 8); ForceThreads(0) goes back to the default.
    int Threads() const;
    void ForceThreads(int n);

    // Calls work(i) for every i in [0, count), spread over the threads, and consume(i) on the
    // calling thread for i = 0, 1, ... in that order, each as soon as work(i) has returned.
    // work must be safe to run on any thread and on several items at once; consume may draw and
    // show. With one thread, or fewer than two items, the caller runs work(0), consume(0),
    // work(1), ... itself. Runs do not nest, and one runs at a time.
    template <class Work, class Consume>
    void RunInOrder(int count, Work&& work, Consume&& consume) {
        RunInOrder(count, 0, work, consume);
    }
    // The same, with no item started more than ahead items after the last one consumed (0: no
    // bound), which bounds the results waiting for the caller.
    template <class Work, class Consume>
    void RunInOrder(int count, int ahead, Work&& work, Consume&& consume) {
        using W = std::remove_reference_t<Work>;
        using C = std::remove_reference_t<Consume>;
        Run(
            count, ahead, [](void* w, int i) { (*static_cast<W*>(w))(i); }, &work,
            [](void* c, int i) { (*static_cast<C*>(c))(i); }, &consume);
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

private:
    using Item = void (*)(void* context, int index);

    WorkerPool();
    void Run(int count, int ahead, Item work, void* work_context, Item consume,
             void* consume_context);
    void Serve();
    void Grow(int workers);

    // One run, shared with the workers that join it.
    struct Job {
        int count = 0;
        Item work = nullptr;
        void* context = nullptr;
        int ahead = 0;                                      // bound on items past consumed
        std::atomic<int> next{0};                           // the next item nobody has taken
        std::atomic<int> consumed{0};                       // items handed to the caller
        std::unique_ptr<std::atomic<std::int32_t>[]> done;  // 1 once work(i) has returned
        int wanted_helpers = 0;                             // workers that may join
    };
    // Takes the next item, or returns -1 when none is left or (wait false) when the next one
    // lies beyond the bound; with wait true it waits for the caller to catch up.
    static int Take(Job& job, bool wait);
    // Takes and works items until none is left.
    static void WorkItems(Job& job);

    std::mutex run_mutex_;          // one run at a time
    std::mutex mutex_;              // guards everything below
    std::condition_variable wake_;  // a job was posted, or the pool is closing
    std::condition_variable idle_;  // a worker left the job
    std::vector<std::thread> workers_;
    Job* job_ = nullptr;
    std::uint64_t generation_ = 0;  // counts posted jobs
    int joined_ = 0;                // workers that took part in the current job
    int busy_ = 0;                  // workers inside the current job
    bool closing_ = false;
    int thread_limit_ = 1 << 30;  // from POLTRAX_THREADS
    std::atomic<int> forced_threads_{0};
};

}  // namespace poltrax
