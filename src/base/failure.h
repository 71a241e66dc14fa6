#pragma once
// How our own code says that something it was asked to do was not done: a Result holds either
// the value asked for or a Failure, which names the step that failed and why. A function with
// nothing to give back returns Result<> (empty on success). Messages are made from the
// Failure by whoever shows them, in their own words and language.

#include <optional>
#include <string>
#include <utility>

namespace poltrax {

struct Failure {
    std::string step;    // what was being done: "write the new file", "--charge"
    std::string reason;  // why it could not be done: "no space left on the device"
    int error = 0;       // the system's error number behind the reason, 0 when there is none

    // "step: reason", or the reason alone when no step is named.
    std::string text() const { return step.empty() ? reason : step + ": " + reason; }
};

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Only when !ok().
    const Failure& failure() const { return failure_; }

private:
    std::optional<T> value_;
    Failure failure_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

}  // namespace poltrax
