#pragma once
// Recycled blocks for containers that keep taking and giving back blocks of the same few
// sizes (map nodes, queue chunks, shared samples): after a warm-up a steady frame asks the heap
// for nothing, even for a size it has not seen before. The slabs go back to the heap when the
// last allocator sharing the pool goes.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

class BlockPool {
public:
    // Blocks are carved from slabs of this many bytes: a size first seen in a steady frame
    // takes its block from the slab already there instead of asking the heap.
    explicit BlockPool(std::size_t slabBytes = kDefaultSlab) : slabBytes_(std::max(slabBytes, kLargest)) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        while (slabs_) {
            Slab* next = slabs_->next;
            ::operator delete(slabs_);
            slabs_ = next;
        }
    }

    void* Take(std::size_t bytes) {
        if (bytes > kLargest) return ::operator new(bytes);
        const std::size_t c = ClassOf(bytes);
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        return Carve(BytesOf(c));
    }
    // Free blocks are chained through their own first bytes: giving back never allocates.
    void Give(void* p, std::size_t bytes) {
        if (bytes > kLargest) {
            ::operator delete(p);
            return;
        }
        const std::size_t c = ClassOf(bytes);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

private:
    static constexpr std::size_t kDefaultSlab = 16 * 1024;
    // Size classes: 16-byte steps up to 512 bytes, 128-byte steps up to 4 KiB; bigger blocks
    // come from the heap as they are asked for.
    static constexpr std::size_t kAlign = 16;
    static constexpr std::size_t kSmall = 512, kLargeStep = 128, kLargest = 4096;
    static constexpr std::size_t kSmallClasses = kSmall / kAlign;
    static constexpr std::size_t kClasses = kSmallClasses + (kLargest - kSmall) / kLargeStep;
    static constexpr std::size_t ClassOf(std::size_t bytes) {
        if (bytes <= kSmall) return bytes == 0 ? 0 : (bytes - 1) / kAlign;
        return kSmallClasses + (bytes - kSmall - 1) / kLargeStep;
    }
    static constexpr std::size_t BytesOf(std::size_t c) {
        return c < kSmallClasses ? (c + 1) * kAlign : kSmall + (c - kSmallClasses + 1) * kLargeStep;
    }

    struct FreeBlock {
        FreeBlock* next;
    };
    struct alignas(kAlign) Slab {
        Slab* next;
    };

    void* Carve(std::size_t bytes) {
        if (left_ < bytes) {
            auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + slabBytes_));
            slab->next = slabs_;
            slabs_ = slab;
            cursor_ = reinterpret_cast<unsigned char*>(slab + 1);
            left_ = slabBytes_;
        }
        void* p = cursor_;
        cursor_ += bytes;
        left_ -= bytes;
        return p;
    }

    std::size_t slabBytes_;
    Slab* slabs_ = nullptr;
    unsigned char* cursor_ = nullptr;
    std::size_t left_ = 0;
    FreeBlock* free_[kClasses] = {};
};

// A standard allocator over a shared BlockPool. A container copied from one that uses a pool
// gets a plain allocator, so copies handed out never depend on the pool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() = default;
    explicit PoolAllocator(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}
    // Moving copies: a container that was moved from still frees its blocks into the pool
    // they came from (a moved-from deque keeps a fresh map taken from it).
    PoolAllocator(const PoolAllocator&) = default;
    PoolAllocator& operator=(const PoolAllocator&) = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool_) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(pool_ ? pool_->Take(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) {
        if (pool_)
            pool_->Give(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    PoolAllocator select_on_container_copy_construction() const { return {}; }

    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == other.pool_;
    }

private:
    template <class U>
    friend class PoolAllocator;
    std::shared_ptr<BlockPool> pool_;
};

}  // namespace engine
