// What host code returns when something can fail: success, or one line that
// says what failed and why ("shot.png: cannot write: No space left on device").
// The line names the thing, never the program: the main that reports it puts
// the program's name before it (app/exit.h), so every message has one prefix.
//
// Use:
//     base::Status Save(...) { if (...) return base::Failure(path + ": ..."); return {}; }
//     base::Result<Module> Load(...) { ...; return module; }    // or a Failure
//     if (base::Status saved = Save(...); !saved) Report(saved.problem());
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

class [[nodiscard]] Status {
public:
    Status() = default;  // success

    bool ok() const { return !problem_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The line that says what failed; empty on success.
    const std::string& problem() const {
        static const std::string none;
        return problem_ ? *problem_ : none;
    }

private:
    friend Status Failure(std::string problem);
    explicit Status(std::string problem) : problem_(std::move(problem)) {}

    std::optional<std::string> problem_;
};

// A failure with its line; an empty line still fails.
inline Status Failure(std::string problem) { return Status(std::move(problem)); }

// A value, or the failure that stood in its way.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return failure_; }
    const std::string& problem() const { return failure_.problem(); }

    // Only where ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Status failure_;
};

}  // namespace base
