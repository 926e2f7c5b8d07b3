#pragma once

// What the benchmark programs share: running a command that makes a fixture,
// reading a fixture back, timing work, how long the event loop waits while
// work runs, and reading this process's resident memory.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/byte_data.h"
#include "core/platform.h"

extern char** environ;

namespace quemira::bench {

// True when the command ran and exited with 0; its arguments pass unquoted.
inline bool run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline core::ByteData read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double median_seconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(seconds(work));
  return median(times);
}

// Runs the pieces of work in turn, round after round, so that a busy machine
// slows each of them alike and their ratio holds; the median of each.
template <std::size_t count>
std::array<double, count> interleaved_medians(
    int rounds, const std::array<std::function<void()>, count>& works) {
  std::array<std::vector<double>, count> times;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < count; ++i) times[i].push_back(seconds(works[i]));
  }
  std::array<double, count> medians;
  for (std::size_t i = 0; i < count; ++i) medians[i] = median(times[i]);
  return medians;
}

// The longest the event loop waits for its turn while `work` runs: from the
// start to the first round of events, between rounds, and from the last to
// the end. Each round still handles the events, where there is a display.
inline double longest_away(const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  core::Platform& platform = core::platform();
  const std::function<void()> saved = platform.process_pending_events;
  Clock::time_point last = Clock::now();
  Clock::duration longest{};
  platform.process_pending_events = [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    if (saved) saved();
  };
  work();
  longest = std::max(longest, Clock::now() - last);
  platform.process_pending_events = saved;
  return std::chrono::duration<double>(longest).count();
}

// A width x height photo-like JPEG made by ImageMagick, or false when it
// could not be made.
inline bool make_photo(const std::filesystem::path& path, int width, int height) {
  return run({"convert", "-seed", "7", "-size",
              std::to_string(width) + "x" + std::to_string(height), "plasma:fractal", "-quality",
              "90", path.string()});
}

// Resident memory in bytes: "VmRSS" now, or "VmHWM" at its peak.
inline long long resident(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(line.find(':') + 1)) * 1024;
  }
  return -1;
}

// Starts the peak over from the present resident size.
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline double mib(long long bytes) { return static_cast<double>(bytes) / 1048576.0; }

}  // namespace quemira::bench
