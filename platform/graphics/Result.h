#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace lumin::graphics {

// Why an operation on user-provided data failed, in words a person can act on.
struct Failure {
    std::string message;
};

// Either a value or the Failure that prevented it: for the expected failures
// (unreadable files, corrupt or oversized images), never for programming bugs.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & {
        assert(ok() && "value() of a failed Result");
        return *std::get_if<0>(&state_);
    }
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::move(*std::get_if<0>(&state_));
    }

    const std::string& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get_if<1>(&state_)->message;
    }

private:
    std::variant<T, Failure> state_;
};

} // namespace lumin::graphics
