#include "Handle.h"

#include <atomic>
#include <new>

#include "BlockPool.h"

namespace engine {

namespace {

// The pool outlives every token: class-wide handles are destroyed at exit in no set order, and
// each gives its token back here. So it is built in place and never destroyed; its slabs are
// reused, never returned, and amount to the most tokens alive at once.
class TokenPool {
public:
    static TokenPool& Get() {
        alignas(TokenPool) static unsigned char storage[sizeof(TokenPool)];
        static TokenPool* pool = ::new (storage) TokenPool;
        return *pool;
    }
    void* Take(std::size_t bytes) {
        Lock lock(busy_);
        return blocks_.Take(bytes);
    }
    void Give(void* p, std::size_t bytes) {
        Lock lock(busy_);
        blocks_.Give(p, bytes);
    }

private:
    // Tokens are made and dropped with their owners on the game's thread; the lock only keeps a
    // handle dropped elsewhere from corrupting the free lists.
    struct Lock {
        std::atomic_flag& flag;
        explicit Lock(std::atomic_flag& f) : flag(f) {
            while (flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Lock() { flag.clear(std::memory_order_release); }
    };
    std::atomic_flag busy_;
    BlockPool blocks_{16 * 1024};
};

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TokenPool::Get().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { TokenPool::Get().Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

}  // namespace

std::shared_ptr<LifeToken> MakeLifeToken() {
    return std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>{});
}

}  // namespace engine
