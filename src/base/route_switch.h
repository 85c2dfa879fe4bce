// A switch between a fast route and the plain one it must match, kept for
// tests that compare the two. Any thread may read a switch (the signal
// engine's and the painters' helper threads do); only a ScopedSwitch
// changes it, and gives it back its value when the scope ends, however the
// scope ends (a failed assertion, an exception), so that a test never
// leaves a route changed for the tests after it.
#pragma once

#include <atomic>
#include <type_traits>

namespace hv {

template <class T>
class ScopedSwitch;

template <class T>
class RouteSwitch {
 public:
  constexpr explicit RouteSwitch(T value) : value_(value) {}
  RouteSwitch(const RouteSwitch&) = delete;
  RouteSwitch& operator=(const RouteSwitch&) = delete;

  T get() const { return value_.load(std::memory_order_relaxed); }

 private:
  friend class ScopedSwitch<T>;
  // Relaxed: a route is set before the work that reads it starts (on the
  // setter's own thread, or on threads started or woken after it).
  T exchange(T value) { return value_.exchange(value, std::memory_order_relaxed); }

  std::atomic<T> value_;
};

// Sets a switch for the guard's life. Guards of one switch nest: each gives
// back the value it found.
template <class T>
class [[nodiscard]] ScopedSwitch {
 public:
  ScopedSwitch(RouteSwitch<T>& route, std::type_identity_t<T> value) : route_(route), before_(route.exchange(value)) {}
  ~ScopedSwitch() { route_.exchange(before_); }
  ScopedSwitch(const ScopedSwitch&) = delete;
  ScopedSwitch& operator=(const ScopedSwitch&) = delete;

 private:
  RouteSwitch<T>& route_;
  T before_;
};

}  // namespace hv
