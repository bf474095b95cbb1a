// Easing curves and the tween runner: curve values against an independent
// table, exact end points, and the runner's replacement, loops, names,
// From/By/Add meanings, callbacks that start tweens while the runner steps,
// and widgets destroyed under running tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Widget.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"

// Counts heap allocations while `gCounting` is on, to hold the runner to
// stepping without allocating.
namespace {
// Both operator new forms look at this flag, so counting covers the whole test program and not
// only the runner. It is on for just the measured frames of SteppingDoesNotAllocate.
bool gCounting = false;
long gAllocations = 0;
}  // namespace

// Replaces the program's global allocator. malloc(0) may return null while operator new must
// return a usable pointer, so a request for 0 bytes asks for 1. A failed malloc has to become
// std::bad_alloc, because callers of new do not test for null.
void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array counts as one allocation and follows the same rules for
// size 0 and failure.
void* operator new[](std::size_t n) { return operator new(n); }
// Kept out of line, so the compiler does not see free() meet a new-expression.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
// The compiler may pick the sized forms when it knows the size. They ignore it and call free(),
// since every block handed out above came from malloc().
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct CurveRow {
  const char* name;
  // The middle three values are compared within a tolerance. The first and last are cast to float
  // and compared exactly.
  double at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Printed by tools/reference/penner_values.py, which evaluates Penner's
// equations in their original (t, b, c, d) form in double precision, written
// separately from Engine/Tween/Ease.cpp; spring and punch by their classic
// formulas.
const CurveRow kCurves[] = {
    {"linear", {0, 0.25, 0.5, 0.75, 1}},
    {"easeInQuad", {0, 0.0625, 0.25, 0.5625, 1}},
    {"easeOutQuad", {0, 0.4375, 0.75, 0.9375, 1}},
    {"easeInOutQuad", {0, 0.125, 0.5, 0.875, 1}},
    {"easeInCubic", {0, 0.015625, 0.125, 0.421875, 1}},
    {"easeOutCubic", {0, 0.578125, 0.875, 0.984375, 1}},
    {"easeInOutCubic", {0, 0.0625, 0.5, 0.9375, 1}},
    {"easeInQuart", {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {"easeOutQuart", {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {"easeInOutQuart", {0, 0.03125, 0.5, 0.96875, 1}},
    {"easeInQuint", {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {"easeOutQuint", {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {"easeInOutQuint", {0, 0.015625, 0.5, 0.984375, 1}},
    {"easeInSine", {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {"easeOutSine", {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {"easeInOutSine", {0, 0.146446609, 0.5, 0.853553391, 1}},
    {"easeInExpo", {0, 0.00552427173, 0.03125, 0.176776695, 1}},
    {"easeOutExpo", {0, 0.823223305, 0.96875, 0.994475728, 1}},
    {"easeInOutExpo", {0, 0.015625, 0.5, 0.984375, 1}},
    {"easeInCirc", {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {"easeOutCirc", {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {"easeInOutCirc", {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {"easeInBounce", {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"easeOutBounce", {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"easeInOutBounce", {0, 0.1171875, 0.5, 0.8828125, 1}},
    {"easeInBack", {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {"easeOutBack", {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {"easeInOutBack", {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {"easeInElastic", {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {"easeOutElastic", {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {"easeInOutElastic", {0, 0.0119694444, 0.5, 0.988030556, 1}},
    {"spring", {0, 0.663336709, 1.0510158, 0.986345141, 1}},
    {"punch", {0, -0.153093109, -0.0270632939, 0, 0}},
};

// Must stay in the order of CurveRow::at, as both are indexed together. All five times are exact
// in binary, so the input adds no rounding error of its own.
constexpr float kTs[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// Each name is turned into an enum value and back before it is used, so a curve wired to the wrong
// name fails here before its numbers are looked at.
TEST(EaseCurves, MatchTheReferenceTableAndAreExactAtTheEnds) {
  for (const CurveRow& row : kCurves) {
    SCOPED_TRACE(row.name);
    Ease e{};
    ASSERT_TRUE(EaseFromName(row.name, e));
    EXPECT_STREQ(EaseName(e), row.name);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(EaseCurve(e, kTs[i]), row.at[i], 2e-6) << "t = " << kTs[i];
    // The ends are exact, not merely close.
    EXPECT_EQ(EaseCurve(e, 0.0f), static_cast<float>(row.at[0]));
    // The expected end comes from the row and is not a fixed 1, because punch returns to 0.
    EXPECT_EQ(EaseCurve(e, 1.0f), static_cast<float>(row.at[4]));
  }
}

// Walks the enum by number, which relies on its values running from 0 without gaps and on punch
// being the last one. A curve added after punch would not be visited until this bound moves.
TEST(EaseCurves, TheTableCoversEveryCurveOfTheEnum) {
  for (int i = 0; i <= static_cast<int>(Ease::punch); ++i) {
    Ease e = static_cast<Ease>(i);
    bool found = false;
    for (const CurveRow& row : kCurves) found = found || std::string(row.name) == EaseName(e);
    EXPECT_TRUE(found) << EaseName(e);
  }
}

TEST(EaseCurves, TimeIsClamped) {
  for (const CurveRow& row : kCurves) {
    SCOPED_TRACE(row.name);
    Ease e{};
    ASSERT_TRUE(EaseFromName(row.name, e));
    EXPECT_EQ(EaseCurve(e, -0.5f), EaseCurve(e, 0.0f));
    EXPECT_EQ(EaseCurve(e, 7.0f), EaseCurve(e, 1.0f));
    // NaN never equals itself, so this passes only if the curve turns a NaN time into a real
    // number, the same one as at time 0.
    EXPECT_EQ(EaseCurve(e, std::nanf("")), EaseCurve(e, 0.0f));
  }
}

// The stored index is a numbering of its own: linear is 21, not 0, and the 33 curves fill 0 to 32.
// Numbers already saved in data depend on it, so a change of the order has to fail here.
TEST(EaseCurves, StoredIndexOrder) {
  struct {
    int index;
    Ease ease;
  } cases[] = {{0, Ease::easeInQuad},    {2, Ease::easeInOutQuad},   {16, Ease::easeOutExpo},
               {20, Ease::easeInOutCirc}, {21, Ease::linear},         {22, Ease::spring},
               {23, Ease::easeInBounce},  {28, Ease::easeInOutBack},  {31, Ease::easeInOutElastic},
               {32, Ease::punch}};
  for (auto c : cases) {
    Ease e{};
    ASSERT_TRUE(EaseFromIndex(c.index, e)) << c.index;
    EXPECT_EQ(e, c.ease) << c.index;
    EXPECT_EQ(EaseIndex(c.ease), c.index);
  }
  // The round trip over the whole enum also shows that no two curves share an index, which the ten
  // samples above could not.
  for (int i = 0; i <= static_cast<int>(Ease::punch); ++i) {
    Ease back{};
    ASSERT_TRUE(EaseFromIndex(EaseIndex(static_cast<Ease>(i)), back));
    EXPECT_EQ(back, static_cast<Ease>(i));
  }
  // A failed lookup must return false and leave the caller's value alone. The inputs sit just
  // outside what is valid: one below and one above the index range, a name with one letter too
  // many, an empty name, and a name in the wrong case.
  Ease untouched = Ease::easeOutBack;
  EXPECT_FALSE(EaseFromIndex(-1, untouched));
  EXPECT_FALSE(EaseFromIndex(33, untouched));
  EXPECT_FALSE(EaseFromName("easeOutBounces", untouched));
  EXPECT_FALSE(EaseFromName("", untouched));
  EXPECT_FALSE(EaseFromName("EaseOutBack", untouched));
  EXPECT_EQ(untouched, Ease::easeOutBack);
}

// Computing start + (end - start) * 1 in floats need not give end. From -17.3 to 1e-7 the
// difference rounds to 17.3, so the sum is 0 and the small target is lost. The end values
// therefore have to be returned as they are.
TEST(EaseValue, EndsExactlyOnStartAndEndWhateverTheRounding) {
  struct {
    float start, end;
  } ranges[] = {{0.1f, 0.3f}, {0.3f, 0.1f}, {-17.3f, 1e-7f}, {1280.7f, -359.9f}};
  for (auto r : ranges)
    for (const CurveRow& row : kCurves) {
      Ease e{};
      ASSERT_TRUE(EaseFromName(row.name, e));
      // Punch comes back to the start value, so the check on r.end does not hold for it. The next
      // test covers it.
      if (e == Ease::punch) continue;
      EXPECT_EQ(EaseValue(e, r.start, r.end, 0.0f), r.start) << row.name;
      EXPECT_EQ(EaseValue(e, r.start, r.end, 1.0f), r.end) << row.name;
    }
  // Values beyond the range must not be cut off: halfway from 10 to 20, easeOutBack stands at
  // about 20.877, and halfway from 2 to 4, spring stands at about 4.102.
  EXPECT_NEAR(EaseValue(Ease::easeOutBack, 10.0f, 20.0f, 0.5f), 10.0f + 10.0f * 1.0876975f, 1e-4);
  EXPECT_NEAR(EaseValue(Ease::spring, 2.0f, 4.0f, 0.5f), 2.0f + 2.0f * 1.0510158f, 1e-4);
}

// For punch, end minus start is the amplitude and not a distance to travel. From 5 to 7 the
// amplitude is 2, so at a quarter the value is 5 - 2 * 0.1531, about 4.694, and both ends are
// exactly 5.
TEST(EaseValue, PunchWobblesAroundTheStartWithTheRangeAsAmplitude) {
  EXPECT_EQ(EaseValue(Ease::punch, 5.0f, 7.0f, 0.0f), 5.0f);
  EXPECT_EQ(EaseValue(Ease::punch, 5.0f, 7.0f, 1.0f), 5.0f);
  EXPECT_NEAR(EaseValue(Ease::punch, 5.0f, 7.0f, 0.25f), 5.0f + 2.0f * -0.153093109f, 1e-5);
  // The offset scales with the amplitude and keeps its sign.
  for (float t : {0.05f, 0.1f, 0.25f, 0.5f, 0.9f}) {
    EXPECT_NEAR(Punch(3.0f, t), 3.0f * Punch(1.0f, t), 1e-6) << t;
    EXPECT_NEAR(Punch(-2.0f, t), -2.0f * Punch(1.0f, t), 1e-6) << t;
  }
  EXPECT_GT(Punch(1.0f, 0.05f), 0.5f);  // it kicks out at once, then swings back
  EXPECT_EQ(Punch(4.0f, 0.0f), 0.0f);
  EXPECT_EQ(Punch(4.0f, 1.0f), 0.0f);
  // A time past the end counts as the end, so a late caller gets no offset.
  EXPECT_EQ(Punch(4.0f, 1.5f), 0.0f);
}

// ---- The runner ----------------------------------------------------------

constexpr float kFrame = 1.0f / 60.0f;

// A root with a child "w" and a second child "v", outside any scene: their
// tweens run on the loose runner of the test's own services.
struct Runner : ::testing::Test {
  // Owns the whole tree. w and v are plain pointers into it and stay valid until the fixture is
  // destroyed.
  std::unique_ptr<Widget> root = std::make_unique<Widget>("Root");
  Widget* w = nullptr;
  Widget* v = nullptr;
  void SetUp() override {
    // A fixed seed before every test makes whatever draws on Random repeat from run to run, so a
    // failure can be reproduced.
    Random::Seed(7);
    w = root->AddChild(std::make_unique<Widget>("W"));
    v = root->AddChild(std::make_unique<Widget>("V"));
  }
  // Advances in single frames of 1/60 s, so 30 frames are half a second. Tests whose last frame
  // need not be exact run one frame more, such as 31 for a tween of 0.5 s.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Tween::Update(kFrame);
  }
};

// For results that went through rotation, scaling or summing. Where a tween promises the exact
// value, the tests compare the vectors with EXPECT_EQ instead.
void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// At frame 30 the time is 0.5 and easeInQuad gives 0.25, so x is 10 + 25 = 35 and y is 20 - 25 =
// -5. Frame 60 must finish the tween even though sixty float steps of 1/60 need not add up to
// exactly 1.
TEST_F(Runner, MoveToFollowsTheCurveAndCompletesOnceOnTheExactTarget) {
  w->localPosition = {10, 20, 0};
  int completes = 0;
  Vec3 atComplete;
  Tween::MoveTo(w, {110, -80, 0}, 1.0f).SetEase(Ease::easeInQuad).OnComplete([&] {
    ++completes;
    atComplete = w->localPosition;
  });
  EXPECT_EQ(w->localPosition, (Vec3{10, 20, 0}));  // nothing moves before the first step
  Frames(30);
  ExpectVec(w->localPosition, {10 + 100 * 0.25f, 20 - 100 * 0.25f, 0});
  Frames(29);
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(atComplete, (Vec3{110, -80, 0}));  // the final value is on before the callback
  EXPECT_EQ(w->localPosition, (Vec3{110, -80, 0}));
  EXPECT_EQ(Tween::Count(), 0);
  Frames(60);
  EXPECT_EQ(completes, 1);
}

// OnUpdate receives the eased value, not the share of time gone by: after a quarter of the second
// it reports about 0.823, and x stands at about 82.3.
TEST_F(Runner, DefaultCurveIsEaseOutExpo) {
  float seen = -1;
  Tween::MoveTo(w, {100, 0, 0}, 1.0f).Local().OnUpdate([&](float p) { seen = p; });
  Frames(15);
  EXPECT_NEAR(seen, EaseCurve(Ease::easeOutExpo, 0.25f), 1e-5);
  EXPECT_NEAR(w->localPosition.x, 100 * EaseCurve(Ease::easeOutExpo, 0.25f), 1e-3);
}

// The root is moved, turned and scaled at once, so leaving out any part of the conversion shows.
// The local move never passes through it and can be compared exactly, while the world move only
// comes close.
TEST_F(Runner, WorldMovesGoThroughTheParentsTransformLocalMovesDoNot) {
  root->localPosition = {100, 50, 0};
  root->localScale = {2, 2, 1};
  root->localEuler = {0, 0, 90};
  Tween::MoveTo(w, {100, 70, 0}, 0.5f);        // world
  Tween::MoveTo(v, {3, 4, 0}, 0.5f).Local();  // parent's space
  Frames(30);
  ExpectVec(w->Position(), {100, 70, 0});
  ExpectVec(w->localPosition, {10, 0, 0});  // 20 up in the world is 10 along the turned, doubled x
  EXPECT_EQ(v->localPosition, (Vec3{3, 4, 0}));
}

// What counts as the same kind is wider than the same call: ScaleTo and ScaleBy clash, as do
// ColorTo and FadeTo, and Value and ValueColor. Several rows therefore pair two different calls.
TEST_F(Runner, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  struct Case {
    const char* what;
    std::function<TweenRef(Widget*)> first, second;
  };
  const Case cases[] = {
      {"move", [](Widget* x) { return Tween::MoveTo(x, {100, 0, 0}, 1); },
       [](Widget* x) { return Tween::MoveTo(x, {0, 100, 0}, 0.5f); }},
      {"scale", [](Widget* x) { return Tween::ScaleTo(x, {3, 3, 1}, 1); },
       [](Widget* x) { return Tween::ScaleBy(x, {2, 2, 1}, 0.5f); }},
      {"rotate", [](Widget* x) { return Tween::RotateTo(x, {0, 0, 90}, 1); },
       [](Widget* x) { return Tween::RotateBy(x, {0, 0, 1}, 0.5f); }},
      {"colour", [](Widget* x) { return Tween::ColorTo(x, {1, 0, 0, 1}, 1); },
       [](Widget* x) { return Tween::FadeTo(x, 0, 0.5f); }},
      {"value", [](Widget* x) { return Tween::Value(x, 0, 1, 1, [](float) {}); },
       [](Widget* x) { return Tween::ValueColor(x, {}, {}, 0.5f, [](Color) {}); }},
      {"shake", [](Widget* x) { return Tween::ShakePosition(x, {5, 5, 0}, 1); },
       [](Widget* x) { return Tween::ShakePosition(x, {5, 5, 0}, 0.5f); }},
      {"punch", [](Widget* x) { return Tween::PunchScale(x, {0.2f, 0.2f, 0}, 1); },
       [](Widget* x) { return Tween::PunchScale(x, {0.2f, 0.2f, 0}, 0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tween::StopAll();
    int firstDone = 0, secondDone = 0;
    c.first(w).OnComplete([&] { ++firstDone; });
    Frames(10);
    c.second(w).OnComplete([&] { ++secondDone; });
    EXPECT_EQ(Tween::Count(), 2);  // the old one goes when the new one starts
    Frames(1);
    EXPECT_EQ(Tween::Count(), 1);
    // By now 71 frames have passed since the first tween began, more than its 60. That its
    // callback never ran shows it was dropped, not that it was still under way.
    Frames(60);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
  }
}

// All seven tweens have the same length, so each of them completing once within 31 frames shows
// that none was replaced.
TEST_F(Runner, DifferentKindsOtherWidgetsAndAddsDoNotReplace) {
  int done = 0;
  auto count = [&] { ++done; };
  Tween::MoveTo(w, {100, 0, 0}, 0.5f).OnComplete(count);
  Tween::ScaleTo(w, {2, 2, 1}, 0.5f).OnComplete(count);
  Tween::RotateTo(w, {0, 0, 45}, 0.5f).OnComplete(count);
  Tween::ShakeRotation(w, {0, 0, 5}, 0.5f).OnComplete(count);
  Tween::MoveTo(v, {0, 100, 0}, 0.5f).OnComplete(count);
  Tween::Value(nullptr, 0, 1, 0.5f, [](float) {}).OnComplete(count);
  Tween::Value(nullptr, 0, 1, 0.5f, [](float) {}).OnComplete(count);  // unowned values never clash
  Frames(31);
  EXPECT_EQ(done, 7);
  // Two adds on one widget both run and their amounts sum.
  w->localPosition = {0, 0, 0};
  // The rotation tween left 45 degrees behind. Position and rotation go back to zero so that the
  // sums below start clean.
  w->localEuler = {0, 0, 0};
  Tween::MoveAdd(w, {10, 0, 0}, 0.5f).Local().OnComplete(count);
  // Ends halfway through the other add. Its 5 must survive the remaining steps of that one, so an
  // add may only contribute its own share and not write a whole position.
  Tween::MoveAdd(w, {0, 5, 0}, 0.25f).Local().OnComplete(count);
  Frames(31);
  EXPECT_EQ(done, 9);
  ExpectVec(w->localPosition, {10, 5, 0});
}

TEST_F(Runner, LoopsPingPongsAndTheirCounts) {
  struct Case {
    const char* what;
    LoopType type;
    // Counts single passes, so there and back is 2. A count of -1 never ends, 0 runs once, and
    // LoopType::none ignores the number.
    int count;
    int frames;
    // OnPass fires at the end of every pass, the last one included. OnComplete fires once after
    // the last pass, and not at all for an endless loop.
    int passes, completes;
    // A pass is 30 frames. After 75 frames of a loop, two passes are over and the third is half
    // done, hence 50. An endless loop standing exactly on a loop point shows the start of the next
    // pass, 0, where a finished one rests on 100.
    float x;  // local x after those frames (linear 0 -> 100 over 0.5 s)
  };
  const Case cases[] = {
      {"none ignores a count", LoopType::none, 5, 60, 1, 1, 100},
      {"loop three times", LoopType::loop, 3, 90, 3, 1, 100},
      {"loop, inside the third pass", LoopType::loop, 3, 75, 2, 0, 50},
      {"loop for ever", LoopType::loop, -1, 600, 20, 0, 0},
      {"there and back", LoopType::pingPong, 2, 60, 2, 1, 0},
      {"there, back and there", LoopType::pingPong, 3, 90, 3, 1, 100},
      {"half way back", LoopType::pingPong, 2, 45, 1, 0, 50},
      {"ping-pong for ever", LoopType::pingPong, -1, 630, 21, 0, 100},
      {"zero counts as one", LoopType::pingPong, 0, 60, 1, 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tween::StopAll();
    w->localPosition = {0, 0, 0};
    int passes = 0, completes = 0;
    Tween::MoveTo(w, {100, 0, 0}, 0.5f)
        .Local()
        .SetEase(Ease::linear)
        .Loop(c.type, c.count)
        .OnPass([&] { ++passes; })
        .OnComplete([&] { ++completes; });
    Frames(c.frames);
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(completes, c.completes);
    EXPECT_NEAR(w->localPosition.x, c.x, 1e-3);
  }
}

// In each row whole steps should add up to one period, but float sums may miss it slightly. Over
// 100 periods an error that was carried along would build up, so x must read exactly 0 at every
// loop point.
TEST_F(Runner, LoopsDoNotDriftAndLeftoverTimeCarriesOn) {
  // Frame times that add up to a hair over or under the period in floats.
  struct {
    float dt, period;
    int stepsPerPeriod;
  } cases[] = {{kFrame, 0.5f, 30}, {0.1f, 0.3f, 3}, {1.0f / 30.0f, 0.7f, 21}, {0.05f, 0.15f, 3}};
  for (auto c : cases) {
    Tween::StopAll();
    float x = -1;
    Tween::Value(nullptr, 0, 100, c.period, [&](float f) { x = f; }).SetEase(Ease::linear).Loop(LoopType::loop);
    for (int period = 1; period <= 100; ++period) {
      for (int i = 0; i < c.stepsPerPeriod; ++i) Tween::Update(c.dt);
      ASSERT_EQ(x, 0.0f) << "dt " << c.dt << " after " << period << " periods";  // exactly at the loop point
    }
  }
  // One long step runs through whole passes and lands inside the next one.
  Tween::StopAll();
  int passes = 0;
  Tween::MoveTo(w, {100, 0, 0}, 0.5f).Local().SetEase(Ease::linear).Loop(LoopType::pingPong, 6).OnPass([&] {
    ++passes;
  });
  // 1.25 s is two passes of 0.5 s and half of the third. The third pass of a ping-pong runs
  // forwards again, so x is 50. The step of length zero that follows must change nothing.
  Tween::Update(1.25f);
  EXPECT_EQ(passes, 2);
  EXPECT_NEAR(w->localPosition.x, 50, 1e-3);
  Tween::Update(0.0f);
  EXPECT_NEAR(w->localPosition.x, 50, 1e-3);
}

// The start value is read when the delay ends, not when the tween is made. Ten more frames use up
// the delay and fifteen are half the move, so x is 60 + (100 - 60) * 0.5 = 80. A waiting tween
// already counts as running.
TEST_F(Runner, DelayWaitsThenTakesTheStartValueWhenItStarts) {
  w->localPosition = {0, 0, 0};
  Tween::MoveTo(w, {100, 0, 0}, 0.5f).Local().SetEase(Ease::linear).Delay(0.5f);
  Frames(20);
  EXPECT_EQ(w->localPosition, (Vec3{0, 0, 0}));
  EXPECT_TRUE(Tween::IsRunning(w));
  w->localPosition = {60, 0, 0};  // moved by code during the delay
  Frames(10 + 15);
  ExpectVec(w->localPosition, {80, 0, 0});
  Frames(15);
  EXPECT_EQ(w->localPosition, (Vec3{100, 0, 0}));
  EXPECT_FALSE(Tween::IsRunning(w));
}

// At frame 29 the second tween is still waiting and both are counted. The first one has covered
// about 96 of its 100 by then. Two frames later the delay is over, and the newcomer starts from
// wherever the old one left the widget.
TEST_F(Runner, ADelayedTweenReplacesOnlyWhenItStarts) {
  int firstDone = 0;
  Tween::MoveTo(w, {100, 0, 0}, 1).Local().OnComplete([&] { ++firstDone; });
  Tween::MoveTo(w, {0, 100, 0}, 0.5f).Local().Delay(0.5f);
  Frames(29);
  EXPECT_EQ(Tween::Count(), 2);
  EXPECT_GT(w->localPosition.x, 90);
  Frames(2);
  EXPECT_EQ(Tween::Count(), 1);
  Frames(60);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(w->localPosition, (Vec3{0, 100, 0}));
}

TEST_F(Runner, StoppingEndsTweensWithoutCallbacksAndLeavesTheValue) {
  struct Case {
    const char* what;
    std::function<void(Widget*, Widget*)> stop;
    // How many of the three tweens survive the stop. It is also the expected number of callbacks,
    // since each survivor completes once and a stopped tween reports nothing.
    int left;
  };
  const Case cases[] = {
      {"by name", [](Widget*, Widget*) { Tween::StopByName("Scale"); }, 1},
      {"by widget and name", [](Widget* a, Widget*) { Tween::StopByName(a, "Scale"); }, 2},
      {"a name nobody has", [](Widget*, Widget*) { Tween::StopByName("Rotate"); }, 3},
      {"every tween of a widget", [](Widget* a, Widget*) { Tween::Stop(a); }, 1},
      {"one kind of a widget", [](Widget* a, Widget*) { Tween::Stop(a, TweenKind::Move); }, 2},
      {"a kind the widget lacks", [](Widget*, Widget* b) { Tween::Stop(b, TweenKind::Move); }, 3},
      {"everything", [](Widget*, Widget*) { Tween::StopAll(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tween::StopAll();
    w->localScale = v->localScale = {1, 1, 1};
    int callbacks = 0;
    auto mark = [&] { ++callbacks; };
    Tween::ScaleTo(w, {2, 2, 1}, 0.5f).Name("Scale").OnComplete(mark);
    Tween::ScaleTo(v, {2, 2, 1}, 0.5f).Name("Scale").OnComplete(mark);
    Tween::MoveTo(w, {50, 0, 0}, 0.5f).Name("Move").OnComplete(mark);
    Frames(10);
    Vec3 scaleBefore = w->localScale;
    c.stop(w, v);
    EXPECT_EQ(Tween::Count(), c.left);
    Frames(1);
    // The scale can be expected to stand still only where nothing runs on w any more. Rows that
    // leave w a tween are skipped, because that tween may still be changing the scale.
    if (c.left < 3 && !Tween::IsRunning(w)) {
      EXPECT_EQ(w->localScale, scaleBefore);
    }
    Frames(60);
    EXPECT_EQ(callbacks, c.left);
  }
}

// With the parent at (100, 0) turned by 90 degrees, the world point (100, 50) is 50 along the
// parent's x, so it reads (50, 0) locally. A world step of (0, -5) is -5 along that x, taking 10
// to 5. A world angle of 100 leaves 10 for the child.
TEST_F(Runner, FromByAndAddMeanings) {
  struct Case {
    const char* what;
    std::function<TweenRef(Widget*)> make;
    std::function<Vec3(Widget*)> read;
    // atOnce is read right after the call, before any step: the From tweens must already show
    // their start value there, so that the widget is not drawn for a frame in its old place. The
    // others must not have moved.
    Vec3 atOnce, atEnd;
  };
  auto pos = [](Widget* x) { return x->localPosition; };
  auto scale = [](Widget* x) { return x->localScale; };
  auto euler = [](Widget* x) { return x->localEuler; };
  // w starts at local (10, 20), scale (2, 2, 1), rotation 30; its parent is
  // at (100, 0) turned by 90 degrees.
  const Case cases[] = {
      {"MoveFrom jumps at once and comes back", [](Widget* x) { return Tween::MoveFrom(x, {0, 0, 0}, 0.5f).Local(); },
       pos, {0, 0, 0}, {10, 20, 0}},
      {"MoveFrom in the world", [](Widget* x) { return Tween::MoveFrom(x, {100, 50, 0}, 0.5f); }, pos,
       {50, 0, 0}, {10, 20, 0}},
      {"MoveBy along world axes", [](Widget* x) { return Tween::MoveBy(x, {0, -5, 0}, 0.5f); }, pos,
       {10, 20, 0}, {5, 20, 0}},
      {"MoveBy along its own axes", [](Widget* x) { return Tween::MoveBy(x, {4, 0, 0}, 0.5f).Local(); }, pos,
       {10, 20, 0}, {10 + 4 * 0.8660254f, 22, 0}},
      {"MoveAdd", [](Widget* x) { return Tween::MoveAdd(x, {0, -5, 0}, 0.5f); }, pos, {10, 20, 0}, {5, 20, 0}},
      {"ScaleFrom", [](Widget* x) { return Tween::ScaleFrom(x, {0, 0, 0}, 0.5f); }, scale, {0, 0, 0}, {2, 2, 1}},
      {"ScaleBy multiplies", [](Widget* x) { return Tween::ScaleBy(x, {1.5f, 0.5f, 1}, 0.5f); }, scale,
       {2, 2, 1}, {3, 1, 1}},
      {"ScaleAdd adds", [](Widget* x) { return Tween::ScaleAdd(x, {1.5f, 0.5f, 0}, 0.5f); }, scale, {2, 2, 1},
       {3.5f, 2.5f, 1}},
      {"RotateFrom", [](Widget* x) { return Tween::RotateFrom(x, {0, 0, 0}, 0.5f).Local(); }, euler,
       {0, 0, 0}, {0, 0, 30}},
      {"RotateBy counts whole turns", [](Widget* x) { return Tween::RotateBy(x, {0, 0, 1}, 0.5f); }, euler,
       {0, 0, 30}, {0, 0, 390}},
      {"RotateAdd counts degrees", [](Widget* x) { return Tween::RotateAdd(x, {0, 0, -45}, 0.5f); }, euler,
       {0, 0, 30}, {0, 0, -15}},
      {"RotateTo in the world", [](Widget* x) { return Tween::RotateTo(x, {0, 0, 100}, 0.5f); }, euler,
       {0, 0, 30}, {0, 0, 10}},
      {"RotateTo takes the short way", [](Widget* x) { return Tween::RotateTo(x, {0, 0, 350}, 0.5f).Local(); },
       euler, {0, 0, 30}, {0, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tween::StopAll();
    // Every row sets the full starting state again, because the one before it left the widget at
    // its own end value.
    root->localPosition = {100, 0, 0};
    root->localEuler = {0, 0, 90};
    w->localPosition = {10, 20, 0};
    w->localScale = {2, 2, 1};
    w->localEuler = {0, 0, 30};
    c.make(w);
    ExpectVec(c.read(w), c.atOnce);
    Frames(31);
    ExpectVec(c.read(w), c.atEnd);
    EXPECT_EQ(Tween::Count(), 0);
  }
}

// 180 and -180 are the same heading and equally far away, so only the sign of the request can
// choose the direction. The lowest angle seen must reach -180 without passing it, and the result
// must not be wrapped to +180.
TEST_F(Runner, RotationThroughHalfATurnGoesTheWayItWasAsked) {
  w->localEuler = {0, 0, 0};
  float most = 0;
  Tween::RotateTo(w, {0, 0, -180}, 0.5f).Local().OnUpdate([&](float) { most = std::min(most, w->localEuler.z); });
  Frames(31);
  EXPECT_EQ(w->localEuler.z, -180.0f);
  EXPECT_EQ(most, -180.0f);
}

TEST_F(Runner, ColourTweensDriveTheTintFadesOnlyTheAlpha) {
  w->color = {1, 1, 1, 1};
  Tween::ColorTo(w, {0.2f, 0.4f, 0.6f, 0.5f}, 0.5f).SetEase(Ease::linear);
  Frames(15);
  EXPECT_NEAR(w->color.r, 0.6f, 1e-4);
  EXPECT_NEAR(w->color.a, 0.75f, 1e-4);
  Frames(15);
  EXPECT_EQ(w->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));

  // A fade must leave red, green and blue untouched, which is why the whole colour is compared
  // exactly. The ColorFrom below then has to return to this colour, its zero alpha included.
  Tween::FadeTo(w, 0, 0.5f);
  Frames(31);
  EXPECT_EQ(w->color, (Color{0.2f, 0.4f, 0.6f, 0}));

  Tween::ColorFrom(w, {1, 0, 0, 1}, 0.5f);
  EXPECT_EQ(w->color, (Color{1, 0, 0, 1}));
  Frames(31);
  EXPECT_EQ(w->color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(Runner, ValueTweensReportEveryStepAndExactlyTheEnd) {
  std::vector<float> floats;
  Color lastColour;
  Vec3 lastVec;
  Tween::Value(w, 0.1f, 0.3f, 0.25f, [&](float f) { floats.push_back(f); }).SetEase(Ease::easeOutBack);
  Tween::ValueColor(nullptr, {0, 0, 0, 0}, {0.3f, 0.6f, 0.9f, 1}, 0.25f, [&](Color c) { lastColour = c; });
  Tween::ValueVec(nullptr, {0, 0, 0}, {-1.1f, 2.2f, 3.3f}, 0.25f, [&](Vec3 x) { lastVec = x; });
  Frames(16);
  // 0.25 s is 15 frames: one report for each step, none for the start value and none in the
  // sixteenth frame, after the end.
  ASSERT_EQ(floats.size(), 15u);
  EXPECT_GT(*std::max_element(floats.begin(), floats.end()), 0.3f);  // easeOutBack overshoots
  EXPECT_EQ(floats.back(), 0.3f);
  EXPECT_EQ(lastColour, (Color{0.3f, 0.6f, 0.9f, 1}));
  EXPECT_EQ(lastVec, (Vec3{-1.1f, 2.2f, 3.3f}));
}

TEST_F(Runner, ShakesWanderWithinTheirAmountAndEndExactlyWhereTheyBegan) {
  w->localPosition = {10.3f, -7.7f, 0};
  w->localEuler = {0, 0, 12.5f};
  w->localScale = {0.7f, 1.3f, 1};
  Tween::ShakePosition(w, {8, 8, 0}, 0.6f).Local();
  Tween::ShakeRotation(w, {0, 0, 3}, 0.6f);
  Tween::ShakeScale(w, {0.1f, 0.1f, 0}, 0.6f);
  bool moved = false;
  // 35 of the shake's 36 frames, so the limits are checked only while it runs. The two frames
  // after the loop carry it past its end.
  for (int i = 0; i < 35; ++i) {
    Frames(1);
    Vec3 p = w->localPosition;
    // A shake that did nothing would pass every limit below, so at least one real movement is
    // required.
    moved = moved || p.x != 10.3f;
    EXPECT_LE(std::fabs(p.x - 10.3f), 8.0f);
    EXPECT_LE(std::fabs(p.y + 7.7f), 8.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LE(std::fabs(w->localEuler.z - 12.5f), 3.0f);
  }
  EXPECT_TRUE(moved);
  Frames(2);
  EXPECT_EQ(w->localPosition, (Vec3{10.3f, -7.7f, 0}));
  EXPECT_EQ(w->localEuler, (Vec3{0, 0, 12.5f}));
  EXPECT_EQ(w->localScale, (Vec3{0.7f, 1.3f, 1}));
}

// The parent is stretched unevenly and turned, so a shake or punch applied in local units would
// break the limits or lean sideways. The extra 0.001 allows for rounding in the conversion, but
// the local positions must still come back exactly.
TEST_F(Runner, WorldShakesAndPunchesUseWorldUnitsAndStillEndExactly) {
  root->localPosition = {33.3f, -12.1f, 0};
  root->localScale = {2.5f, 0.5f, 1};
  root->localEuler = {0, 0, 37};
  w->localPosition = {1.7f, 2.9f, 0};
  v->localPosition = {-4.1f, 0.3f, 0};
  const Vec3 wWorld = w->Position(), vWorld = v->Position();
  Tween::ShakePosition(w, {8, 8, 0}, 0.5f);
  Tween::PunchPosition(v, {0, 20, 0}, 0.5f);
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    EXPECT_LE(std::fabs(w->Position().x - wWorld.x), 8.001f);
    EXPECT_LE(std::fabs(w->Position().y - wWorld.y), 8.001f);
    EXPECT_NEAR(v->Position().x, vWorld.x, 1e-3);  // a punch up stays up in the world
  }
  Frames(2);
  EXPECT_EQ(w->localPosition, (Vec3{1.7f, 2.9f, 0}));
  EXPECT_EQ(v->localPosition, (Vec3{-4.1f, 0.3f, 0}));
}

TEST_F(Runner, AShakeFollowsAMoveMadeByCodeMeanwhile) {
  w->localPosition = {0, 0, 0};
  Tween::ShakePosition(w, {5, 5, 0}, 0.5f).Local();
  Frames(10);
  // The move comes while the shake has an offset applied. At the end only that offset may be taken
  // away, leaving 100. Putting back a position remembered from the start would undo the move.
  w->localPosition.x += 100;
  Frames(30);
  ExpectVec(w->localPosition, {100, 0, 0});
}

// After a quarter of the time the curve is at about -0.153, so the amount of 0.2 gives a scale
// near 0.969 and the amount of -0.4 one near 1.061. Each axis follows its own sign.
TEST_F(Runner, PunchesFollowThePunchCurvePerAxisWithTheAmountsSign) {
  w->localScale = {1, 1, 1};
  w->localPosition = {0, 0, 0};
  Tween::PunchScale(w, {0.2f, -0.4f, 0}, 1.0f).SetEase(Ease::easeInQuad);  // the curve is ignored
  Tween::PunchPosition(w, {0, 30, 0}, 1.0f).Local();
  Frames(15);
  ExpectVec(w->localScale, {1 + Punch(0.2f, 0.25f), 1 + Punch(-0.4f, 0.25f), 1}, 1e-4f);
  EXPECT_LT(w->localScale.x, 1.0f);  // at a quarter the swing is past its first overshoot
  EXPECT_GT(w->localScale.y, 1.0f);
  ExpectVec(w->localPosition, {0, Punch(30, 0.25f), 0}, 1e-3f);
  Frames(45);
  EXPECT_EQ(w->localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(w->localPosition, (Vec3{0, 0, 0}));
}

TEST_F(Runner, OnCompleteMayChainTweensOnTheSameWidget) {
  w->localPosition = {0, 0, 0};
  std::vector<std::string> log;
  // Captured by reference because it has to call itself, so it must outlive the tweens that hold
  // it. n is copied instead, since the parameter is gone by the time the callback runs.
  std::function<void(int)> hop = [&](int n) {
    log.push_back("hop " + std::to_string(n));
    if (n == 3) return;
    // Same widget, same kind, started while the runner is stepping.
    Tween::MoveBy(w, {10, 0, 0}, 0.25f).Local().OnComplete([&hop, n] { hop(n + 1); });
  };
  Tween::MoveTo(w, {10, 0, 0}, 0.25f).Local().OnComplete([&] { hop(1); });
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"hop 1"}));
  // The one tween left is the hop made inside the callback: the finished move is gone, and the new
  // one was not removed along with it.
  EXPECT_EQ(Tween::Count(), 1);
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"hop 1", "hop 2", "hop 3"}));
  ExpectVec(w->localPosition, {30, 0, 0});
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(Runner, CallbacksMayStopCreateAndDestroyWhileTheRunnerSteps) {
  auto doomedOwner = std::make_unique<Widget>("Doomed");
  Widget* doomed = doomedOwner.get();
  int doomedCallbacks = 0, made = 0;
  // The first tween's update makes enough tweens to move any container, stops
  // itself, and destroys a widget whose tweens come later in the walk.
  Tween::Value(w, 0, 1, 1, [&](float) {
        for (int i = 0; i < 200; ++i) Tween::Value(nullptr, 0, 1, 0.1f, [&](float) {}).OnComplete([&] { ++made; });
        // Stops the tween whose callback is running. The next line still uses a captured
        // reference, so the runner must keep the callback alive until it returns.
        Tween::Stop(w);
        doomedOwner.reset();
      });
  Tween::MoveTo(doomed, {5, 5, 0}, 1).OnUpdate([&](float) { ++doomedCallbacks; }).OnComplete([&] { ++doomedCallbacks; });
  Tween::ScaleTo(doomed, {2, 2, 2}, 1).OnComplete([&] { ++doomedCallbacks; });
  Frames(1);
  EXPECT_EQ(doomedCallbacks, 0);
  // Exactly 200 shows that the callback ran once, that w's tween is gone, and that both tweens of
  // the destroyed widget went with it.
  EXPECT_EQ(Tween::Count(), 200);
  Frames(10);
  EXPECT_EQ(made, 200);
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(Runner, ADestroyedWidgetsTweensEndSilently) {
  auto orphan = std::make_unique<Widget>("Orphan");
  int callbacks = 0;
  Tween::MoveTo(orphan.get(), {5, 0, 0}, 0.5f).OnComplete([&] { ++callbacks; }).OnUpdate([&](float) { ++callbacks; });
  Tween::Value(orphan.get(), 0, 1, 0.5f, [&](float) { ++callbacks; });
  TweenRef kept = Tween::FadeTo(w, 0, 0.5f);
  orphan.reset();
  // Counted before any further step: destroying a widget must remove its tweens at once, not at
  // the next update.
  EXPECT_EQ(Tween::Count(), 1);
  Frames(40);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(kept.Valid());
  EXPECT_EQ(w->color.a, 0.0f);
}

TEST_F(Runner, RealtimeTweensRunOnUnscaledTime) {
  Tween::MoveTo(w, {100, 0, 0}, 1).Local().SetEase(Ease::linear).Realtime();
  Tween::MoveTo(v, {100, 0, 0}, 1).Local().SetEase(Ease::linear);
  // The first argument is game time and the second is real time. With game time at zero, as in a
  // pause, only the Realtime tween may advance, here half of its second.
  Tween::Update(0.0f, 0.5f);
  EXPECT_NEAR(w->localPosition.x, 50, 1e-4);
  EXPECT_EQ(v->localPosition.x, 0);
}

// A duration of zero, below zero or NaN means the tween ends on the next step, exactly on its
// target and with its callback.
TEST_F(Runner, DegenerateInputsNeverHangOrCrash) {
  int done = 0;
  Tween::MoveTo(w, {7, 0, 0}, 0).Local().OnComplete([&] { ++done; });  // no time: ends on the next step
  Tween::ScaleTo(w, {3, 3, 3}, -1).OnComplete([&] { ++done; });
  Tween::FadeTo(w, 0.5f, std::nanf("")).OnComplete([&] { ++done; });
  int passes = 0;
  // A pass without length uses up no time, so finishing passes until the step's time is spent
  // would never stop. The limit of one pass a step prevents that, hence three passes in three
  // frames.
  Tween::RotateBy(v, {0, 0, 1}, 0).Loop(LoopType::loop).OnPass([&] { ++passes; });  // endless and instant
  Frames(1);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(w->localPosition.x, 7);
  EXPECT_EQ(w->localScale, (Vec3{3, 3, 3}));
  EXPECT_EQ(w->color.a, 0.5f);
  Frames(2);
  EXPECT_EQ(passes, 3);  // one pass a step

  // Without a widget there is nothing to run, but the returned reference must still accept the
  // whole chain of settings, so that callers need no check of their own.
  TweenRef none = Tween::MoveTo(nullptr, {1, 1, 0}, 1);
  EXPECT_FALSE(none.Valid());
  none.SetEase(Ease::spring).Delay(1).Loop(LoopType::loop).Local().Name("x").OnComplete([] {});
  Tween::Stop(nullptr);
  EXPECT_FALSE(Tween::IsRunning(nullptr));
}

TEST_F(Runner, SteppingDoesNotAllocate) {
  // Fifty tweens of every kind, world moves through two parents, loops that
  // turn round and tweens that end while allocations are counted.
  root->localPosition = {30, 40, 0};
  root->localEuler = {0, 0, 15};
  std::vector<Widget*> ws;
  for (int i = 0; i < 10; ++i) {
    Widget* group = root->AddChild(std::make_unique<Widget>("G" + std::to_string(i)));
    group->localScale = {1.5f, 1.5f, 1};
    for (int j = 0; j < 5; ++j) ws.push_back(group->AddChild(std::make_unique<Widget>("I" + std::to_string(j))));
  }
  float sink = 0;
  for (int i = 0; i < 50; ++i) {
    Widget* x = ws[static_cast<size_t>(i)];
    // Lengths from 0.2 to 0.5 s spread the loop points and endings over different frames.
    float t = 0.2f + 0.05f * static_cast<float>(i % 7);
    switch (i % 10) {
      case 0: Tween::MoveTo(x, {10, 20, 0}, t).Loop(LoopType::pingPong); break;
      case 1: Tween::MoveBy(x, {5, 0, 0}, t).Local().Loop(LoopType::loop); break;
      case 2: Tween::MoveAdd(x, {0, 5, 0}, t).Loop(LoopType::pingPong, 3); break;
      case 3: Tween::ScaleTo(x, {2, 2, 1}, t).SetEase(Ease::spring); break;
      case 4: Tween::RotateTo(x, {0, 0, 200}, t).Loop(LoopType::loop); break;
      case 5: Tween::ColorTo(x, {0, 0, 0, 0}, t).Loop(LoopType::pingPong).Name("Colour"); break;
      case 6: Tween::ShakePosition(x, {3, 3, 0}, t).Loop(LoopType::loop); break;
      case 7: Tween::PunchRotation(x, {0, 0, 10}, t); break;
      case 8: Tween::Value(x, 0, 1, t, [&sink](float f) { sink += f; }).Loop(LoopType::loop); break;
      case 9: Tween::ValueColor(x, {}, {0, 0, 0, 0}, t, [&sink](Color c) { sink += c.a; }).OnUpdate([&sink](float f) {
                sink += f;
              });
              break;
    }
  }
  // The first step is where tweens start and replace others, and it may allocate. It runs before
  // counting begins, since the promise covers only the steps after it.
  Frames(1);
  gAllocations = 0;
  gCounting = true;
  Frames(120);
  // Switched off before the checks, because the test library may allocate by itself.
  gCounting = false;
  EXPECT_EQ(gAllocations, 0);
  // The scales, punches, colour values and triple passes have all ended within the 2 s, the
  // longest after 1.5 s. The endless ones are still running, so both endings and turns fell inside
  // the measured frames.
  EXPECT_LT(Tween::Count(), 50);  // some ended meanwhile
  EXPECT_GT(Tween::Count(), 0);
}

}  // namespace
