// rt::Function: a copyable callable of one signature, in the manner of
// std::function, made for size. std::function gives every lambda it holds a
// vtable, type information with its mangled name, and target() and
// target_type(); the game holds hundreds of lambdas, and in the phone build
// that machinery was a large share of the module. Here a callable costs three
// small functions: call, copy, destroy.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>

namespace rt {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> && std::is_invocable_r_v<R, D&, Args...>>>
    Function(F&& f) {
        // A null function pointer, or a callable that says it is empty, makes an empty Function.
        if constexpr (std::is_constructible_v<bool, D>)
            if (!static_cast<bool>(f)) return;
        target_ = new D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }

    Function(const Function& other) : target_(other.ops_ ? other.ops_->copy(other.target_) : nullptr), ops_(other.ops_) {}
    Function(Function&& other) noexcept : target_(other.target_), ops_(other.ops_) {
        other.target_ = nullptr;
        other.ops_ = nullptr;
    }
    Function& operator=(Function other) noexcept {
        swap(other);
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Function().swap(*this);
        return *this;
    }
    ~Function() {
        if (ops_) ops_->destroy(target_);
    }

    void swap(Function& other) noexcept {
        std::swap(target_, other.target_);
        std::swap(ops_, other.ops_);
    }

    // Calling an empty Function is a programming error; it aborts, as a
    // std::function's throw does where exceptions are not caught.
    R operator()(Args... args) const {
        if (!ops_) std::abort();
        return ops_->call(target_, std::forward<Args>(args)...);
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }
    friend bool operator==(std::nullptr_t, const Function& f) noexcept { return !f; }
    friend bool operator!=(const Function& f, std::nullptr_t) noexcept { return static_cast<bool>(f); }
    friend bool operator!=(std::nullptr_t, const Function& f) noexcept { return static_cast<bool>(f); }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void* (*copy)(const void*);
        void (*destroy)(void*);
    };
    template <class D>
    static R callAs(void* t, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<D*>(t), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<D*>(t), std::forward<Args>(args)...);
    }
    template <class D>
    static void* copyAs(const void* t) {
        return new D(*static_cast<const D*>(t));
    }
    template <class D>
    static void destroyAs(void* t) {
        delete static_cast<D*>(t);
    }
    template <class D>
    static constexpr Ops kOps = {&callAs<D>, &copyAs<D>, &destroyAs<D>};

    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace rt
