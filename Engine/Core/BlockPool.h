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
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (auto& list : lists_)
            for (void* p : list.blocks) ::operator delete(p);
    }

    void* Take(std::size_t bytes) {
        for (auto& list : lists_)
            if (list.bytes == bytes && !list.blocks.empty()) {
                void* p = list.blocks.back();
                list.blocks.pop_back();
                return p;
            }
        return ::operator new(bytes);
    }
    void Give(void* p, std::size_t bytes) {
        for (auto& list : lists_)
            if (list.bytes == bytes) {
                list.blocks.push_back(p);
                return;
            }
        lists_.push_back({bytes, {p}});
    }

private:
    struct List {
        std::size_t bytes;
        std::vector<void*> blocks;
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
