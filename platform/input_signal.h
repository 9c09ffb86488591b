// The wake-up of the program's thread: a front end raises it whenever input
// arrives or a stop is asked for, and the pacing sleeps on it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pc {

class InputSignal {
 public:
  void reset() {
    std::lock_guard lock(mutex_);
    event_ = false;
  }
  // Any thread: something arrived; `also` runs under the lock first.
  template <class F>
  void raise(F&& also) {
    {
      std::lock_guard lock(mutex_);
      also();
      event_ = true;
    }
    cv_.notify_all();
  }
  void raise() {
    raise([] {});
  }
  // Program thread: sleeps until the signal is raised, `stop` is set or the
  // deadline passes, and takes the signal.
  void wait_until(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    cv_.wait_until(lock, deadline, [&] { return event_ || stop.load(std::memory_order_relaxed); });
    event_ = false;
  }
  // A host with a single thread (a browser page) reads and takes the signal
  // without the lock.
  bool raised_unlocked() const { return event_; }
  void take_unlocked() { event_ = false; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool event_ = false;
};

} // namespace pc
