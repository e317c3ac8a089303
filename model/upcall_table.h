// The entries of the upcall tables (model/upcalls.h and the tables of the
// layers above it): a call that a lower layer makes into a layer above it.
// An entry is called by the name its callers know
// (gModelUpcalls.RebuildWall(wall)); until a layer above fills it at
// start-up (gModelUpcalls.RebuildWall = RebuildWall), it does nothing and
// answers its neutral value: zero, none, or the answer its table gives it.
//
// Each table lists its entries once, as an X-macro of
// X(name, signature[, neutral answer]); from that list the table declares
// its entries (UPCALL_ENTRY) and walks them (UPCALL_VISIT), so that the
// program's start-up can be checked to leave no entry unfilled.
#pragma once

#include <type_traits>

template <typename Signature>
class Upcall;

template <typename R, typename... Args>
class Upcall<R(Args...)> {
public:
    using Function = R (*)(Args...);

    constexpr explicit Upcall(const char* name) : name_(name) {}
    template <typename Answer>
    requires(!std::is_void_v<R>) constexpr Upcall(const char* name, Answer neutral)
        : name_(name), neutral_(R(neutral)) {}

    // Fills the entry (nullptr empties it again).
    Upcall& operator=(Function function) {
        function_ = function;
        return *this;
    }

    R operator()(Args... args) const {
        if (function_) return function_(args...);
        if constexpr (!std::is_void_v<R>) return neutral_;
    }

    const char* Name() const { return name_; }
    bool Filled() const { return function_ != nullptr; }
    // What fills it, nullptr while nothing does.
    Function Filling() const { return function_; }

private:
    struct Nothing {};
    const char* name_;
    Function function_ = nullptr;
    [[no_unique_address]] std::conditional_t<std::is_void_v<R>, Nothing, R> neutral_{};
};

// One entry of a table's list, declared as a member of the table.
#define UPCALL_ENTRY(name, signature, ...) Upcall<signature> name{#name __VA_OPT__(, ) __VA_ARGS__};
// One entry of a table's list, handed to the walk's visitor.
#define UPCALL_VISIT(name, ...) visit(name);
