#pragma once
// Recycled heap blocks for containers that keep taking and giving back blocks of the same few
// sizes (map nodes, queue chunks, shared samples): after a warm-up a steady frame asks the heap
// for nothing. Blocks go back to the heap when the last allocator sharing the pool goes.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class BlockPool {
public:
    BlockPool() { lists_.reserve(kSizes); }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (auto& list : lists_)
            while (list.head) {
                FreeBlock* next = list.head->next;
                ::operator delete(list.head);
                list.head = next;
            }
    }

    void* Take(std::size_t bytes) {
        bytes = Rounded(bytes);
        for (auto& list : lists_)
            if (list.bytes == bytes && list.head) {
                FreeBlock* b = list.head;
                list.head = b->next;
                return b;
            }
        return ::operator new(bytes);
    }
    // Free blocks are chained through their own first bytes: giving back never allocates
    // (beyond the first kSizes distinct sizes).
    void Give(void* p, std::size_t bytes) {
        bytes = Rounded(bytes);
        auto* b = static_cast<FreeBlock*>(p);
        for (auto& list : lists_)
            if (list.bytes == bytes) {
                b->next = list.head;
                list.head = b;
                return;
            }
        b->next = nullptr;
        lists_.push_back({bytes, b});
    }

private:
    static constexpr std::size_t kSizes = 16;
    struct FreeBlock {
        FreeBlock* next;
    };
    static std::size_t Rounded(std::size_t bytes) {
        return bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes;
    }
    struct List {
        std::size_t bytes;
        FreeBlock* head;
    };
    std::vector<List> lists_;
};

// A standard allocator over a shared BlockPool. A container copied from one that uses a pool
// gets a plain allocator, so copies handed out never depend on the pool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() = default;
    explicit PoolAllocator(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}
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
