/*
 * Hides a callable's type behind a static table of three functions, one each to call, move and
 * destroy it, picked when the callable is stored. The pointer to that table doubles as the
 * full/empty mark: it is non-null only while a live object sits in the storage. Moving hands the
 * object over and leaves the source empty; assignment and destruction end whatever is held.
 */
#pragma once
// A move-only callable kept inside its own storage. Callbacks made in steady frames (a tween's
// completion, a routine's wait condition) capture a handle or two, which is more than
// std::function keeps without asking the heap; this never asks it. A callable too big for the
// storage is a compile error, not a hidden allocation.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

template <class T>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself leaves moves to the move constructor instead of wrapping one
    // callback in another. The callable is tested as an lvalue because that is how it is later
    // called.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& f) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity, "the callable captures too much for its inline storage");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the callable is over-aligned");
        // The table's move function is noexcept, so a throw from the callable's move would end the
        // program.
        static_assert(std::is_nothrow_move_constructible_v<Stored>,
                      "the callable must move without throwing");
        if (IsEmpty(f)) return;
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
        ops_ = &kOps<Stored>;
    }

    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            // MoveFrom builds straight over the storage, so the old callable must be destroyed
            // first. The self check keeps this from destroying the very object about to be moved.
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Const here does not reach the callable: a mutable lambda may change its captures on each
    // call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
    };
    // Moving also destroys the source object, so the caller must only forget it, not destroy it
    // again.
    template <class Stored>
    static constexpr Ops kOps{[](void* p, Args&&... args) -> R {
                                  return std::invoke(*static_cast<Stored*>(p), std::forward<Args>(args)...);
                              },
                              [](void* to, void* from) noexcept {
                                  ::new (to) Stored(std::move(*static_cast<Stored*>(from)));
                                  static_cast<Stored*>(from)->~Stored();
                              },
                              [](void* p) noexcept { static_cast<Stored*>(p)->~Stored(); }};

    // An empty std::function or a null function pointer makes an empty callback.
    template <class F>
    static bool IsEmpty(const F& f) {
        if constexpr (std::is_pointer_v<std::decay_t<F>> || std::is_member_pointer_v<std::decay_t<F>>)
            return f == nullptr;
        else if constexpr (IsStdFunction<std::decay_t<F>>::value)
            return !f;
        else
            return false;
    }

    // Expects this object to be empty; an empty source leaves it so.
    void MoveFrom(InlineFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(storage_, o.storage_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    // The mark is cleared before the destructor runs, so a callable that reaches back here while
    // dying finds it empty and is not destroyed twice.
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
