#include "core/work_beside_events.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/platform.h"

namespace quemira::core {

namespace {

// Long enough that waiting costs nothing, short enough that the player never
// sees the window lag.
constexpr std::chrono::milliseconds event_interval{10};

// The workers give way to the event loop: when they keep every core busy,
// the calling thread still gets one as soon as its events are due. Niceness
// belongs to each thread on Linux, so this lowers the calling thread of this
// function alone.
void give_way_to_the_event_loop() {
  constexpr int lower_by = 5;
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), current + lower_by);
}

}  // namespace

bool run_beside_events(std::size_t count, unsigned threads,
                       std::function<void(std::size_t)> work,
                       const std::function<bool()>& given_up) {
  // Shared with the threads, which may outlive this call.
  struct Batch {
    Batch(std::size_t count, std::function<void(std::size_t)> work)
        : count(count), work(std::move(work)) {}

    std::optional<std::size_t> take() {
      const std::scoped_lock lock(mutex);
      if (stopping || next == count) return std::nullopt;
      return next++;
    }
    void run_due_work() {
      while (const std::optional<std::size_t> i = take()) {
        work(*i);
        const std::scoped_lock lock(mutex);
        if (++finished == count) all_finished.notify_one();
      }
    }

    const std::size_t count;
    const std::function<void(std::size_t)> work;
    std::mutex mutex;
    std::condition_variable all_finished;
    std::size_t next = 0;
    std::size_t finished = 0;
    bool stopping = false;
  };
  const auto batch = std::make_shared<Batch>(count, std::move(work));

  std::vector<std::thread> workers;
  // A thread the system will not start leaves its share to the others.
  try {
    for (std::size_t i = 0; i < std::min<std::size_t>(threads, count); ++i)
      workers.emplace_back([batch] {
        give_way_to_the_event_loop();
        batch->run_due_work();
      });
  } catch (const std::system_error&) {
  }
  if (workers.empty()) batch->run_due_work();

  bool gave_up = false;
  std::unique_lock lock(batch->mutex);
  while (batch->finished < count) {
    if (batch->all_finished.wait_for(lock, event_interval,
                                     [&] { return batch->finished == count; }))
      break;
    lock.unlock();
    process_pending_events();
    gave_up = given_up();
    lock.lock();
    if (gave_up) {
      batch->stopping = true;
      break;
    }
  }
  lock.unlock();
  for (std::thread& worker : workers) gave_up ? worker.detach() : worker.join();
  return !gave_up;
}

}  // namespace quemira::core
