#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Engine/Core/Jobs.h"

TEST(Jobs, ResultsComeBackAndShutdownNeverHangs) {
  std::vector<std::shared_future<int>> results;
  for (int i = 0; i < 50; ++i) results.push_back(Jobs::Submit([i] { return i * i; }));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(results[i].get(), i * i);

  // A slow job keeps the workers busy; the queued ones are dropped by
  // Shutdown and their waiters learn it instead of blocking for ever.
  std::atomic<bool> release{false};
  std::atomic<int> started{0};
  std::vector<std::shared_future<void>> busy;
  for (int i = 0; i < Jobs::Threads(); ++i)
    busy.push_back(Jobs::Submit([&] {
      ++started;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
  while (started < Jobs::Threads()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto dropped = Jobs::Submit([] { return 7; });
  std::thread stopper([] { Jobs::Shutdown(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  release = true;
  stopper.join();
  for (auto& b : busy) b.get();
  EXPECT_THROW(dropped.get(), std::future_error);

  // The pool starts again after a shutdown.
  EXPECT_EQ(Jobs::Submit([] { return 3; }).get(), 3);
  Jobs::Shutdown();
}
