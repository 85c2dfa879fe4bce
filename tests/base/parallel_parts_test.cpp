/*
 * Runs numbered parts of a job on several threads and checks that each one ran, that errors reach
 * the caller and that nothing runs on afterwards. runParts returns once its job is over, while
 * PartsBeside lets the caller go on and meet the parts through await, finish, a yield or the end
 * of its scope. Where a part writes a plain vector slot, the slot is its own and the vector has
 * its full size beforehand, so no lock is needed. The checks read such slots only after the call
 * or await that covers them. Loops over many rounds give different thread timings a chance to
 * show.
 */
#include "base/parallel_parts.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/yield.h"

namespace hv {
namespace {

#if defined(__linux__)
// A process held to fewer processors than the machine has (a container, a
// launcher's limit) counts only those.
TEST(ParallelParts, UsableProcessorsFollowTheAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(usableProcessors(), CPU_COUNT(&all));
  // The search ends because a running thread has at least one processor in its mask.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // Process id 0 names the calling thread, so without the restore below later tests on this thread
  // would stay on one processor.
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableProcessors(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}
#endif

TEST(ParallelParts, EveryPartRunsOnceAndTheCallWaitsForAll) {
  // With 0 parts the function must not be called at all, since runs then has no slot to write.
  for (int parts : {0, 1, 2, 3, 7, 64, 1000}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int> runs(static_cast<size_t>(parts), 0);
      runParts(parts, [&](int k) { ++runs[static_cast<size_t>(k)]; });
      EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), 0), parts);
      // The sum alone would miss one part run twice while another was skipped.
      EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; })) << parts;
    }
  }
  EXPECT_GE(partThreads(), 1);
}

TEST(ParallelParts, AFailingPartsErrorReachesTheCallerAndTheNextCallWorks) {
  std::atomic<int> ran{0};
  EXPECT_THROW(runParts(50,
                        [&](int k) {
                          // The counter is atomic because parts may run at the same time.
                          ++ran;
                          if (k == 3) throw std::runtime_error("part 3");
                        }),
               std::runtime_error);
  // Whether parts not yet begun still run after the failure is left open, so only the upper bound
  // is checked.
  EXPECT_LE(ran.load(), 50);
  std::vector<int> runs(10, 0);
  runParts(10, [&](int k) { runs[static_cast<size_t>(k)] = k + 1; });
  EXPECT_EQ(runs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ParallelParts, ACallFromAPartRunsItsPartsInPlace) {
  std::vector<std::vector<int>> inner(4, std::vector<int>(5, 0));
  // Each inner call fills one row, so k = 2 and j = 3 store 23.
  runParts(4, [&](int k) { runParts(5, [&](int j) { inner[static_cast<size_t>(k)][static_cast<size_t>(j)] = k * 10 + j; }); });
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(inner[static_cast<size_t>(k)][static_cast<size_t>(j)], k * 10 + j);
}


TEST(PartsBeside, EachPartIsDoneWhenAwaitedAndTheYieldFinishesTheRest) {
  for (int parts : {0, 1, 2, 3, 7, 64}) {
    for (int round = 0; round < 10; ++round) {
      std::vector<int> value(static_cast<size_t>(parts), 0);
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      PartsBeside beside(parts, [&](int k) {
        value[static_cast<size_t>(k)] = k + 1;
        ++runs[static_cast<size_t>(k)];
      });
      // Only the first half is awaited: of 7 parts, 0 to 2 are awaited here and 3 to 6 are left to
      // the yield.
      for (int k = 0; k < parts / 2; ++k) {
        beside.await(k);
        EXPECT_EQ(value[static_cast<size_t>(k)], k + 1);
      }
      // A yield finishes what is left before the events run.
      std::function<void()> old = installYield([&] {
        for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<size_t>(k)].load(), 1) << parts << " " << k;
      });
      yieldToEvents();
      installYield(std::move(old));
      // Awaiting a part that is already done is allowed, even after the yield.
      for (int k = 0; k < parts; ++k) beside.await(k);
      beside.finish();
      for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<size_t>(k)].load(), 1);
    }
  }
}

TEST(PartsBeside, AFailingPartIsThrownByAwaitAndFinishAndTheHelpersServeAgain) {
  for (int round = 0; round < 10; ++round) {
    PartsBeside beside(40, [&](int k) {
      if (k == 5) throw std::runtime_error("part 5");
    });
    // Some await in the loop must throw; which one is not fixed.
    EXPECT_THROW(
        {
          for (int k = 0; k < 40; ++k) beside.await(k);
        },
        std::runtime_error);
    // The error is not used up by await: finish throws it again.
    EXPECT_THROW(beside.finish(), std::runtime_error);
  }
  std::vector<int> runs(10, 0);
  runParts(10, [&](int k) { runs[static_cast<size_t>(k)] = k + 1; });
  EXPECT_EQ(runs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PartsBeside, LeavingTheScopeWaitsForTheRunningPartsAndSkipsTheRest) {
  std::atomic<int> ran{0};
  {
    PartsBeside beside(64, [&](int) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++ran;
    });
    beside.await(0);
  }
  const int after = ran.load();
  EXPECT_GE(after, 1);
  // The wait is 25 times a part's 200 microseconds, so a part still running would raise the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ran.load(), after);
}

TEST(PartsBeside, BesideAnotherJobThePartsRunInPlaceAsAwaited) {
  std::vector<int> order;
  runParts(2, [&](int k) {
    if (k != 0) return;
    // The vector has no lock, so this relies on the inner parts running on this very thread.
    PartsBeside inner(4, [&](int j) { order.push_back(j); });
    inner.await(1);
    order.push_back(-1);
    inner.finish();
  });
  // Awaiting part 1 runs 0 and then 1, the marker -1 follows, and finish runs 2 and 3.
  EXPECT_EQ(order, (std::vector<int>{0, 1, -1, 2, 3}));
}

}  // namespace
}  // namespace hv
