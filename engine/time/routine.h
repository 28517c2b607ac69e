#pragma once
// Routines: C++20 coroutines resumed by the frame loop.
//
//   Routine CoWin() {
//     confetti->setActive(true);
//     co_await WaitSeconds{3};
//     winScreen->setActive(true);
//   }
//   startRoutine(CoWin());
//
// A routine runs at once up to its first wait. Waits count game time and are
// checked in the routine phase of each frame (after onFrame), except
// EndOfFrame which resumes after tweens, just before deferred destroys.
// Awaiting another Routine runs it as a child and resumes when it ends.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct Clock;

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0;
  long frame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<bool> childDone;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    const Clock* clock = nullptr;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    // Set when this routine awaits a child; the runner adopts it.
    std::coroutine_handle<promise_type> pendingChild;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { destroy(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) {
    auto& p = parent.promise();
    p.wait = {RoutineWait::Kind::Child, 0, 0, {}, handle_.promise().done};
    p.pendingChild = release();
  }
  void await_resume() const noexcept {}

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
double clockTime(const Clock* c);
double clockRealTime(const Clock* c);
long clockFrame(const Clock* c);
}  // namespace detail

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::Seconds, detail::clockTime(p.clock) + seconds, 0, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::RealSeconds, detail::clockRealTime(p.clock) + seconds, 0, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::NextFrame, 0, detail::clockFrame(p.clock), {}, {}};
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, 0, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Until, 0, 0, predicate, {}};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
