/*
 * Holds either a value or a failure message in one variant; callers test it as a bool before
 * reading either side, since std::get throws std::bad_variant_access for the side not held.
 */
#pragma once
// A value or the message of why there is none.
#include <string>
#include <utility>
#include <variant>

namespace rodovia {

template <class T>
class Result {
  public:
    Result(T value) : v_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    static Result failure(std::string message) { return Result(Error{std::move(message)}); }

    explicit operator bool() const { return v_.index() == 0; }
    T& operator*() { return std::get<0>(v_); }
    T* operator->() { return &std::get<0>(v_); }
    [[nodiscard]] const std::string& error() const { return std::get<1>(v_).message; }

  private:
    // A type of its own, so a Result<std::string> can still tell a value from a message.
    struct Error {
        std::string message;
    };
    explicit Result(Error e) : v_(std::move(e)) {}
    std::variant<T, Error> v_;
};

}  // namespace rodovia
