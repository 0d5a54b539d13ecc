#pragma once
// Result<T>: what an operation that may fail in an expected way gives back: its
// value, or the one-line reason it has none (a file that is missing, text that
// does not parse). The caller decides what the failure means; programmer errors
// stay ENG_ASSERT.
//
//   Result<AudioInfo> info = ReadAudioInfo(bytes);
//   if (!info) return Fail(path + ": " + info.Error());
//   Use(info->channels);
//
// Result<void> (Status) carries no value, only whether it failed and why.
// Prefer it to a bool with an out-string for new code.

#include <optional>
#include <string>
#include <utility>

#include "engine/core/assert.h"

namespace eng {

/// The failure half of a Result: converts to any Result<T>.
struct Failure {
    std::string reason;
};
inline Failure Fail(std::string reason) { return Failure{std::move(reason)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.reason)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// The value; only when Ok().
    const T& Value() const& { return Checked(); }
    T& Value() & { return Checked(); }
    T&& Value() && { return std::move(Checked()); }
    const T& operator*() const& { return Checked(); }
    T& operator*() & { return Checked(); }
    const T* operator->() const { return &Checked(); }
    T* operator->() { return &Checked(); }
    /// The value, or `fallback` when it failed.
    T ValueOr(T fallback) const& { return Ok() ? *value_ : std::move(fallback); }
    T ValueOr(T fallback) && { return Ok() ? std::move(*value_) : std::move(fallback); }

    /// Why it failed; empty when Ok().
    const std::string& Error() const { return error_; }

private:
    T& Checked() const {
        ENG_ASSERT(Ok() && "the value of a failed Result");
        return const_cast<T&>(*value_);
    }
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.reason)) {}

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

using Status = Result<void>;

}  // namespace eng
