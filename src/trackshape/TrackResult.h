#pragma once
// The outcome of reading or building a track: a value, or one error text that names the file,
// the object and the field ("tracks/Level1.track.json: points[3].width: expected ...").

#include <optional>
#include <string>
#include <utility>

namespace ironlap {

/// Either a value or an error text; never both. Nothing in the track library throws.
template <class T>
class TrackResult {
public:
    /// A successful result.
    static TrackResult success(T value) {
        TrackResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    /// A failed result with its error text.
    static TrackResult failure(std::string error) {
        TrackResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The value; only valid when ok().
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T* operator->() const { return &*value_; }
    /// The error text; empty when ok().
    const std::string& error() const { return error_; }

private:
    TrackResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace ironlap
