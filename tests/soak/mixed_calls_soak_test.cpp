// Soak: 8 host threads make 10,000 mixed calls through the exports against the loopback
// server. Every answer must be the caller's own, and the resident memory after a warm-up and
// at the end is reported and must stay flat. Kept out of the normal run by the label "soak".
#include "abi/mixed_calls.h"

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx::test {
namespace {

constexpr int kThreads = 8;
constexpr int kTotalCalls = 10000;
constexpr int kRounds = (kTotalCalls / kMixedCallsPerRound + kThreads - 1) / kThreads;
constexpr int kWarmUpRounds = kRounds / 10;
// Allocator caches and the loopback server's own bookkeeping may move a little; a leak of even
// a few bytes per call moves more.
constexpr long kFlatBytes = 8L << 20;

// Sanitizers keep freed memory in quarantine, so only a plain build judges flatness.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The resident set from /proc; 0 where there is none (Windows), which keeps the memory check
// trivially true there.
long ResidentBytes() {
#ifdef _WIN32
  return 0;
#else
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
#endif
}

int RunRounds(int firstRound, int lastRound) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([=, &wrong] {
      for (int i = firstRound; i < lastRound; ++i)
        wrong += MixedCallRound(std::to_string(t) + "-" + std::to_string(i));
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  return wrong.load();
}

TEST(Soak, TenThousandMixedCallsFromEightThreads) {
  LoopbackServer server;
  RouteMixedCalls(server);
  EndpointEnvironment environment(server.BaseUrl(), server.BaseUrl());
  setenv("VORNEXA_TEST_ACCOUNT", "acct", 1);

  EXPECT_EQ(RunRounds(0, kWarmUpRounds), 0);
  const long start = ResidentBytes();
  EXPECT_EQ(RunRounds(kWarmUpRounds, kRounds), 0);
  const long end = ResidentBytes();

  const std::size_t calls = std::size_t{kThreads} * kRounds * kMixedCallsPerRound;
  EXPECT_EQ(server.RequestCount(), calls);
  std::printf("soak: %zu calls, resident memory after warm-up %.1f MiB, at the end %.1f MiB\n",
              calls, start / 1048576.0, end / 1048576.0);
  RecordProperty("resident_start_bytes", std::to_string(start));
  RecordProperty("resident_end_bytes", std::to_string(end));
  if (!kSanitized) {
    EXPECT_LE(end - start, kFlatBytes);
  }
}

} // namespace
} // namespace vx::test
