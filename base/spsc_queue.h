// A bounded queue from one thread that puts to one thread that takes, without
// locks: neither side ever waits for the other, so a thread that must not block
// (a sound device's callback) can hand work to one that may (a file writer).
// Two threads may take turns putting when a lock of their own orders them.
//
// Use:
//     base::SpscQueue<int16_t> queue(1 << 19);
//     if (!queue.Put(samples, count)) ...;   // full: nothing was put
//     size_t taken = queue.Take(block, std::size(block));
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <vector>

namespace base {

template <typename T>
class SpscQueue {
public:
    // Holds `capacity` items, rounded up to a power of two.
    explicit SpscQueue(size_t capacity) : items_(std::bit_ceil(std::max<size_t>(capacity, 1))) {}

    size_t capacity() const { return items_.size(); }

    // Puts all `count` items, or none when they do not all fit (false).
    bool Put(const T* items, size_t count) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        if (capacity() - (tail - head) < count) return false;
        for (size_t i = 0; i < count; ++i) items_[(tail + i) & (capacity() - 1)] = items[i];
        tail_.store(tail + count, std::memory_order_release);
        return true;
    }

    // Takes up to `max` items, oldest first, into `out`; how many it took.
    size_t Take(T* out, size_t max) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t count = std::min(tail_.load(std::memory_order_acquire) - head, max);
        for (size_t i = 0; i < count; ++i) out[i] = items_[(head + i) & (capacity() - 1)];
        head_.store(head + count, std::memory_order_release);
        return count;
    }

private:
    // The two ends on cache lines of their own: each side writes only its own.
    static constexpr size_t LineBytes = 64;
    std::vector<T> items_;
    alignas(LineBytes) std::atomic<size_t> head_{0};  // the next item to take
    alignas(LineBytes) std::atomic<size_t> tail_{0};  // where the next item goes
};

}  // namespace base
