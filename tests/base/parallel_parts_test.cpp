#include "base/parallel_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace hv {
namespace {

TEST(ParallelParts, EveryPartRunsOnceAndTheCallWaitsForAll) {
  for (int parts : {0, 1, 2, 3, 7, 64, 1000}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int> runs(static_cast<size_t>(parts), 0);
      runParts(parts, [&](int k) { ++runs[static_cast<size_t>(k)]; });
      EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), 0), parts);
      EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; })) << parts;
    }
  }
  EXPECT_GE(partThreads(), 1);
}

TEST(ParallelParts, AFailingPartsErrorReachesTheCallerAndTheNextCallWorks) {
  std::atomic<int> ran{0};
  EXPECT_THROW(runParts(50,
                        [&](int k) {
                          ++ran;
                          if (k == 3) throw std::runtime_error("part 3");
                        }),
               std::runtime_error);
  EXPECT_LE(ran.load(), 50);
  std::vector<int> runs(10, 0);
  runParts(10, [&](int k) { runs[static_cast<size_t>(k)] = k + 1; });
  EXPECT_EQ(runs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ParallelParts, ACallFromAPartRunsItsPartsInPlace) {
  std::vector<std::vector<int>> inner(4, std::vector<int>(5, 0));
  runParts(4, [&](int k) { runParts(5, [&](int j) { inner[static_cast<size_t>(k)][static_cast<size_t>(j)] = k * 10 + j; }); });
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(inner[static_cast<size_t>(k)][static_cast<size_t>(j)], k * 10 + j);
}

}  // namespace
}  // namespace hv
