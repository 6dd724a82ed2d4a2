#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace lumin {

// Why an operation on data from outside the program failed: a file, a
// property list, an image. Callers branch on the kind; people read the message.
enum class ErrorKind {
    FileMissing,    // the file (or, when writing, its folder) does not exist
    FileUnreadable, // it exists but cannot be opened or read
    TooLarge,       // over a size limit (bytes or pixels); refused before the work
    Invalid,        // damaged, not of the format it claims, or beyond a limit of the reader
    WrongRootType,  // a property list, but its root is not of the kind asked for
    WriteFailed,    // writing, flushing or renaming failed; the old file is intact
    Unsupported,    // well formed perhaps, but of a format or size this code cannot handle
    OutOfMemory,    // the memory for the result could not be had
};

// What went wrong, in words a person can act on: names the file (when there
// is one) and the problem.
struct Error {
    ErrorKind kind;
    std::string message;
};

// The error for input that is not of a format we accept.
inline Error invalid(std::string message) {
    return Error{ErrorKind::Invalid, std::move(message)};
}

// A value or the error that kept it from being made: for the expected
// failures (missing or unreadable files, damaged or oversized input), never
// for programming bugs.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : outcome_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return outcome_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    const T& value() const& {
        assert(ok() && "value() of a failed Result: check ok() first");
        return std::get<0>(outcome_);
    }
    T& value() & {
        assert(ok() && "value() of a failed Result: check ok() first");
        return std::get<0>(outcome_);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result: check ok() first");
        return std::get<0>(std::move(outcome_));
    }
    const Error& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(outcome_);
    }

private:
    std::variant<T, Error> outcome_;
};

// Success with nothing to hand back, or the error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }

    const Error& error() const {
        assert(!ok() && "error() of a successful Result");
        return *error_;
    }

private:
    std::optional<Error> error_;
};

} // namespace lumin
