#pragma once
// Weak references to engine-owned objects and components. A handle reads empty once
// its target has been destroyed, so cached collaborators and class-wide slots never dangle.

#include <cstdint>
#include <memory>

#include "Assert.h"

namespace engine {

// Shared flag owned by every object and component; cleared when the target is destroyed.
struct LifeToken {
    bool alive = true;
};

// A new token for an object or component. Tokens are packed side by side in a pool of their
// own: every handle read touches its target's token, and a frame reads a few hundred of them,
// so packed they share cache lines instead of each sitting beside its owner.
std::shared_ptr<LifeToken> MakeLifeToken();

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : ptr_(other.ptr_), token_(other.token_) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? target->LifeTokenRef().lock() : std::shared_ptr<LifeToken>{};
    }
    // A plain read: handles are read many times a frame, and the token they share outlives
    // its target (it is only a flag), so no lock is needed.
    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    // Reaching through an empty handle is a fault in the caller: test it (or use Get()) first.
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT(target, "dereferenced an empty handle");
        return target;
    }
    T& operator*() const {
        T* target = Get();
        ENGINE_ASSERT(target, "dereferenced an empty handle");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

// What a component works out from its handles (the pointers they give), kept while the runtime
// lets nothing go: Get takes Runtime::Releases(), and while that is the count of the last work
// the handles give what they gave, so a frame reads the kept value, not each handle's token.
template <class T>
class KeptFromHandles {
public:
    template <class Work>
    const T& Get(uint64_t releases, Work&& work) {
        if (releases != at_) {
            at_ = releases;
            work(value_);
        }
        return value_;
    }
    // Has the next Get work the value out again (the handles were set anew); returns it, to
    // make room in it beforehand.
    T& Forget() {
        at_ = kNever;
        return value_;
    }

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    T value_{};
    uint64_t at_ = kNever;
};

}  // namespace engine
