// Every test runs in services of its own: a fresh clock, log, device, data
// folder, resource cache, input and scene manager, gone when the test ends.
// A test that starts a game (support/Harness.h) gets the game's services on
// top of these while the game lives.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Services.h"

namespace {
class FreshServices : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { services_ = std::make_unique<Services>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { services_.reset(); }
  std::unique_ptr<Services> services_;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
  return RUN_ALL_TESTS();
}
