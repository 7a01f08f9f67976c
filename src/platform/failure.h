// The one way the game says that something failed: a Failure carries the line the player is told, and a Result is
// either the value asked for or the failure that left it unmade.
#pragma once

#include <optional>
#include <string>
#include <utility>

// Why something could not be done, as the line for the player.
struct Failure {
  std::string line;
};

// What an attempt that gives nothing gives when it succeeds.
struct Done {};

// The value an attempt made, or why it made none. Test it before use:
//   Result<Thing> made = MakeThing();
//   if (!made) return made.Failed();
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}               // NOLINT: a value is a success
  Result(Failure failure) : why_(std::move(failure.line)) {}  // NOLINT: a failure is a result too

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // The line for the player, when the attempt failed.
  const std::string& Why() const { return why_; }
  // The failure, to be handed on by a caller that fails with it.
  Failure Failed() const { return Failure{why_}; }

 private:
  std::optional<T> value_;
  std::string why_;
};

// An attempt that gives nothing but may fail: Done, or the failure. (Not
// "Status": Xlib takes that name for a macro.)
using Outcome = Result<Done>;
