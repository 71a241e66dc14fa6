#include "base/worker_pool.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#if defined(__linux__)
#include <sched.h>
#endif

namespace poltrax {

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

int CoresOfProcess() {
#if defined(__linux__)
    // The cores the process may run on (taskset, a container's share), not the machine's
    // count; the set grows until it holds every processor the system numbers.
    for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (set == nullptr) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int got = sched_getaffinity(0, bytes, set);
        const int cores = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        const bool too_small = got != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (cores > 0) return cores;
        if (!too_small) break;
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

WorkerPool::WorkerPool() {
    // POLTRAX_THREADS=n (1 .. 256) holds the program to at most n threads, to share a machine
    // or to see a long command take its time; anything else is ignored.
    if (const char* forced = std::getenv("POLTRAX_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(forced, &end, 10);
        if (end != forced && *end == '\0' && n >= 1 && n <= 256)
            thread_limit_ = static_cast<int>(n);
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int WorkerPool::Threads() const {
    const int forced = forced_threads_.load(std::memory_order_relaxed);
    if (forced > 0) return forced;
    // More threads than cores only take turns on them.
    return std::min(CoresOfProcess(), thread_limit_);
}

void WorkerPool::ForceThreads(int n) { forced_threads_.store(n > 0 ? n : 0); }

void WorkerPool::Grow(int workers) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (static_cast<int>(workers_.size()) < workers)
        workers_.emplace_back(&WorkerPool::Serve, this);
}

int WorkerPool::Take(Job& job, bool wait) {
    int i = job.next.load(std::memory_order_relaxed);
    for (;;) {
        if (i >= job.count) return -1;
        if (job.ahead > 0) {
            const int consumed = job.consumed.load(std::memory_order_acquire);
            if (i >= consumed + job.ahead) {
                if (!wait) return -1;
                job.consumed.wait(consumed, std::memory_order_acquire);
                i = job.next.load(std::memory_order_relaxed);
                continue;
            }
        }
        if (job.next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed)) return i;
    }
}

void WorkerPool::WorkItems(Job& job) {
    for (;;) {
        const int i = Take(job, true);
        if (i < 0) return;
        job.work(job.context, i);
        job.done[i].store(1, std::memory_order_release);
        job.done[i].notify_one();
    }
}

void WorkerPool::Serve() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return closing_ || (job_ && generation_ != seen && joined_ < job_->wanted_helpers);
        });
        if (closing_) return;
        seen = generation_;
        Job* job = job_;
        ++joined_;
        ++busy_;
        lock.unlock();
        WorkItems(*job);
        lock.lock();
        if (--busy_ == 0) idle_.notify_all();
    }
}

void WorkerPool::Run(int count, int ahead, Item work, void* work_context, Item consume,
                     void* consume_context) {
    std::lock_guard<std::mutex> one_run(run_mutex_);
    const int threads = Threads();
    if (threads <= 1 || count < 2) {
        for (int i = 0; i < count; ++i) {
            work(work_context, i);
            consume(consume_context, i);
        }
        return;
    }

    Job job;
    job.count = count;
    job.work = work;
    job.context = work_context;
    job.ahead = ahead > 0 ? ahead : 0;
    job.done = std::make_unique<std::atomic<std::int32_t>[]>(count);
    job.wanted_helpers = std::min(threads - 1, count - 1);
    Grow(job.wanted_helpers);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        joined_ = 0;
        ++generation_;
    }
    wake_.notify_all();

    // The caller hands out the results in order and, while the next one is not ready, works an
    // item itself; only when every item is taken does it wait.
    for (int k = 0; k < count;) {
        if (job.done[k].load(std::memory_order_acquire)) {
            consume(consume_context, k);
            ++k;
            if (job.ahead > 0) {
                job.consumed.store(k, std::memory_order_release);
                job.consumed.notify_all();
            }
            continue;
        }
        const int i = Take(job, false);
        if (i >= 0) {
            work(work_context, i);
            job.done[i].store(1, std::memory_order_release);
            continue;
        }
        job.done[k].wait(0, std::memory_order_acquire);
    }

    // Every item is done; wait for the workers still leaving the job before it goes away.
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;
    idle_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace poltrax
