#include "abi/mixed_calls.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace vx::test {
namespace {

// Every answer is derived from its own request, so a crossed answer shows as a wrong value.
TEST(Concurrency, HostThreadsEachGetTheirOwnAnswers) {
  LoopbackServer server;
  RouteMixedCalls(server);
  EndpointEnvironment environment(server.BaseUrl(), server.BaseUrl());
  setenv("VORNEXA_TEST_ACCOUNT", "acct", 1);

  constexpr int kThreads = 8;
  constexpr int kRounds = 100;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < kRounds; ++i)
        wrong += MixedCallRound(std::to_string(t) + "-" + std::to_string(i));
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(server.RequestCount(),
            static_cast<std::size_t>(kThreads * kRounds * kMixedCallsPerRound));
}

} // namespace
} // namespace vx::test
