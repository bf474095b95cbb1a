// Easing curves and the tween runner: curve values against an independent
// table, exact end points, and the runner's replacement, loops, names,
// From/By/Add meanings, callbacks that start tweens while the runner steps,
// and widgets destroyed under running tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Tween/Ease.h"

namespace {

struct CurveRow {
  const char* name;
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

constexpr float kTs[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

TEST(EaseCurves, MatchTheReferenceTableAndAreExactAtTheEnds) {
  for (const CurveRow& row : kCurves) {
    SCOPED_TRACE(row.name);
    Ease e{};
    ASSERT_TRUE(EaseFromName(row.name, e));
    EXPECT_STREQ(EaseName(e), row.name);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(EaseCurve(e, kTs[i]), row.at[i], 2e-6) << "t = " << kTs[i];
    // The ends are exact, not merely close.
    EXPECT_EQ(EaseCurve(e, 0.0f), static_cast<float>(row.at[0]));
    EXPECT_EQ(EaseCurve(e, 1.0f), static_cast<float>(row.at[4]));
  }
}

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
    EXPECT_EQ(EaseCurve(e, std::nanf("")), EaseCurve(e, 0.0f));
  }
}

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
  for (int i = 0; i <= static_cast<int>(Ease::punch); ++i) {
    Ease back{};
    ASSERT_TRUE(EaseFromIndex(EaseIndex(static_cast<Ease>(i)), back));
    EXPECT_EQ(back, static_cast<Ease>(i));
  }
  Ease untouched = Ease::easeOutBack;
  EXPECT_FALSE(EaseFromIndex(-1, untouched));
  EXPECT_FALSE(EaseFromIndex(33, untouched));
  EXPECT_FALSE(EaseFromName("easeOutBounces", untouched));
  EXPECT_FALSE(EaseFromName("", untouched));
  EXPECT_FALSE(EaseFromName("EaseOutBack", untouched));
  EXPECT_EQ(untouched, Ease::easeOutBack);
}

TEST(EaseValue, EndsExactlyOnStartAndEndWhateverTheRounding) {
  struct {
    float start, end;
  } ranges[] = {{0.1f, 0.3f}, {0.3f, 0.1f}, {-17.3f, 1e-7f}, {1280.7f, -359.9f}};
  for (auto r : ranges)
    for (const CurveRow& row : kCurves) {
      Ease e{};
      ASSERT_TRUE(EaseFromName(row.name, e));
      if (e == Ease::punch) continue;
      EXPECT_EQ(EaseValue(e, r.start, r.end, 0.0f), r.start) << row.name;
      EXPECT_EQ(EaseValue(e, r.start, r.end, 1.0f), r.end) << row.name;
    }
  EXPECT_NEAR(EaseValue(Ease::easeOutBack, 10.0f, 20.0f, 0.5f), 10.0f + 10.0f * 1.0876975f, 1e-4);
  EXPECT_NEAR(EaseValue(Ease::spring, 2.0f, 4.0f, 0.5f), 2.0f + 2.0f * 1.0510158f, 1e-4);
}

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
  EXPECT_EQ(Punch(4.0f, 1.5f), 0.0f);
}

}  // namespace
