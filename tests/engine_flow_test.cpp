// Timed sequences and invokes: frame-exact waits at 60 frames a second,
// stopping by name, stopping on deactivation, and sequences that stop
// themselves while they run.
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"

namespace {

// Runs a probe behaviour's timed sequences and invokes on a hand-driven clock and checks the frame
// each step lands on. The fixture hangs the probe on a widget in a scene, a test starts sequences
// or invokes on it, and Step moves the clock one sixtieth of a second at a time and runs the
// scene's passes. Results come back through the marks: a sequence writes a label with the current
// frame, and FrameOf looks it up. Expected frames are absolute, so they count on the clock
// standing at frame 0 when a test begins.
class Probe : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  std::vector<std::pair<std::string, long>> marks;  // label, frame
  void Mark(const std::string& m) { marks.push_back({m, Time::frameCount()}); }
  Seq Chain() {
    Mark("start");
    co_await Wait(0.2);
    Mark("after 0.2");
    co_await Wait(0.5);
    Mark("after 0.7");
  }
  Seq Inner() {
    co_await Wait(0.1);
    Mark("inner");
  }
  Seq Outer() {
    co_await Inner();
    Mark("outer");
    co_await Wait(0.1);
    Mark("outer end");
  }
  // The tag is taken by value so that the coroutine frame owns a copy; it is read after every
  // wait, when the caller's temporary string is long gone.
  Seq Forever(std::string tag) {
    for (;;) {
      co_await Wait(0.1);
      Mark(tag);
    }
  }
  Seq StopsEverything() {
    co_await Wait(0.1);
    Mark("stopping");
    StopAllSequences();
    co_await Wait(0.1);
    Mark("never");
  }
};
std::string Probe::ClassName() const { return "Probe"; }

struct Fixture : ::testing::Test {
  Scene scene{"Test"};
  Widget* holder = nullptr;
  Probe* probe = nullptr;
  void SetUp() override {
    holder = scene.Root()->AddChild(std::make_unique<Widget>("Holder"));
    probe = holder->AddBehaviour<Probe>();
    scene.AwakeAll();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Time moves before the scene runs, so after Step(1) code in this pass sees frame 1.
      Time::Advance(1.0f / 60.0f, Time::realtime() + 1.0 / 60);
      scene.UpdateAll();
      scene.RunSchedulesAll();
      scene.EndOfFrameAll();
    }
  }
  long FrameOf(const std::string& m) {
    for (auto& [l, f] : probe->marks)
      if (l == m) return f;
    return -1;
  }
};

TEST_F(Fixture, WaitsResumeOnTheFirstFrameAtOrAfterTheirEnd) {
  Step(1);  // frame 1: the sequence starts here
  probe->StartSequence("chain", probe->Chain());
  EXPECT_EQ(FrameOf("start"), 1);  // runs at once up to its first wait
  Step(60);
  EXPECT_EQ(FrameOf("after 0.2"), 1 + 12);
  EXPECT_EQ(FrameOf("after 0.7"), 1 + 12 + 30);
}

TEST_F(Fixture, AnInnerSequenceRunsInlineAndHandsBack) {
  probe->StartSequence("outer", probe->Outer());
  Step(30);
  EXPECT_EQ(FrameOf("inner"), 6);
  EXPECT_EQ(FrameOf("outer"), 6);
  EXPECT_EQ(FrameOf("outer end"), 12);
}

TEST_F(Fixture, StopByNameLeavesTheOthersRunning) {
  probe->StartSequence("a", probe->Forever("a"));
  probe->StartSequence("b", probe->Forever("b"));
  Step(6);
  probe->StopSequence("a");
  EXPECT_FALSE(probe->IsRunning("a"));
  EXPECT_TRUE(probe->IsRunning("b"));
  probe->marks.clear();
  Step(12);
  for (auto& [l, f] : probe->marks) EXPECT_EQ(l, "b");
  // Both sequences marked at frame 6; in the 12 frames after that, b is due at 12 and 18.
  EXPECT_EQ(probe->marks.size(), 2u);
}

TEST_F(Fixture, DeactivatingTheWidgetStopsItsSequencesButNotItsInvokes) {
  probe->StartSequence("a", probe->Forever("a"));
  int invoked = 0;
  probe->Invoke("later", 0.5f, [&] { ++invoked; });
  // Three frames are 0.05 s, so neither the first 0.1 s wait nor the 0.5 s invoke has come due
  // when the widget goes inactive.
  Step(3);
  holder->SetActive(false);
  EXPECT_FALSE(probe->IsRunning("a"));
  probe->marks.clear();
  Step(60);
  EXPECT_TRUE(probe->marks.empty());
  EXPECT_EQ(invoked, 1);
}

TEST_F(Fixture, ASequenceThatStopsEverythingEndsAtItsNextWait) {
  probe->StartSequence("s", probe->StopsEverything());
  probe->StartSequence("f", probe->Forever("f"));
  Step(30);
  EXPECT_NE(FrameOf("stopping"), -1);
  EXPECT_EQ(FrameOf("never"), -1);
  EXPECT_FALSE(probe->IsRunning("s"));
  EXPECT_FALSE(probe->IsRunning("f"));
}

TEST_F(Fixture, InvokeRepeatingKeepsItsPeriodAndCancelStopsIt) {
  std::vector<long> at;
  probe->InvokeRepeating("tick", 0.0f, 0.5f, [&] { at.push_back(Time::frameCount()); });
  Step(100);
  // Due at 0, 0.5 and 1.0 s: frames 1, 30 and 60, with no drift.
  ASSERT_GE(at.size(), 3u);
  // Each due time is counted from the previous due time, not from the frame that ran it; counting
  // from frame 1 would put the second tick at 31.
  EXPECT_EQ(at[0], 1);
  EXPECT_EQ(at[1], 30);
  EXPECT_EQ(at[2], 60);
  probe->CancelInvoke("tick");
  size_t n = at.size();
  Step(60);
  EXPECT_EQ(at.size(), n);
  EXPECT_FALSE(probe->IsInvoking("tick"));
}

TEST(GameClock, ALongStallIsClampedToOneShortFrame) {
  Time::Reset();
  Time::Advance(5.0f, 5.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDelta);
  EXPECT_NEAR(Time::time(), Time::kMaxDelta, 1e-6);
}

}  // namespace
