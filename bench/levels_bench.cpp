// Figures for training by levels: simulated players who remember exactly K
// places of every board and guess at random among the rest, each starting at
// the first level and answering 300 questions, by the game's own ladder and
// rule. A player who remembers more should end higher, and every player
// should end where most but not all of their answers are right.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/levels.h"
#include "game/tests/simulated_player.h"

int main() {
  using namespace quemira::game;
  constexpr int questions = 300;
  constexpr int players = 20;  // seeds per K, so that one lucky run decides nothing
  std::printf("Simulated players, %d questions each, %d seeds per K (medians over seeds)\n",
              questions, players);
  std::printf("%4s %8s %8s %12s %14s %16s\n", "K", "level", "board", "right (last",
              "lowest, most", "settled after");
  std::printf("%4s %8s %8s %12s %14s %16s\n", "", "reached", "", "100)", "of any seed",
              "questions");
  for (const int places : {2, 4, 8, 12, 16}) {
    std::vector<int> levels, settled;
    std::vector<double> shares;
    for (int seed = 1; seed <= players; ++seed) {
      const simulated::Run run = simulated::play(places, questions, static_cast<std::uint32_t>(seed));
      levels.push_back(run.levels.back());
      shares.push_back(simulated::share_right(run, 100));
      settled.push_back(static_cast<int>(simulated::settled_after(run)));
    }
    const auto median = [](auto values) {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
    };
    const int level = median(levels);
    const Level& reached = level_at(level);
    std::printf("%4d %8d %5dx%-2d %11.0f%% %6.0f%%, %3.0f%% %16d\n", places, level,
                reached.board.rows, reached.board.columns, 100 * median(shares),
                100 * *std::min_element(shares.begin(), shares.end()),
                100 * *std::max_element(shares.begin(), shares.end()), median(settled));
  }
  return 0;
}
