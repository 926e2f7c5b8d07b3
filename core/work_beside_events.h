#pragma once

#include <cstddef>
#include <functional>

namespace quemira::core {

// Runs work(i) for every i below `count` on up to `threads` threads of its
// own, while the calling thread goes on handling window events
// (process_pending_events) every few milliseconds, so the window repaints and
// answers meanwhile. `work` must let no exception out and touch nothing the
// event handlers touch. After each round of events `given_up` is asked: once
// it says yes, no further work is started, and this returns at once, leaving
// the work under way to end on its own: a picture may take seconds to decode
// or a read from a slow mount may never return, and a closed window must not
// wait for either. So `work` is kept with the threads, and must own
// everything it touches. Gives whether every work ran without being given
// up. When no thread can be started the calling thread does all the work
// itself, handling no events.
bool run_beside_events(std::size_t count, unsigned threads,
                       std::function<void(std::size_t)> work,
                       const std::function<bool()>& given_up);

}  // namespace quemira::core
