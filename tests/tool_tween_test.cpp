// The self-animating widget: start values, delays, the completion rule,
// drawable resolution and the styles scene authors use most.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"
#include "Script/Tool/Tool_Tween.h"

namespace {

// A scene with one animated widget "T", stepped like the engine's frame.
struct Rig {
  std::unique_ptr<Scene> scene;
  // Takes the JSON of one or more widgets, separated by commas. Awake has run when the constructor
  // returns, so start values can be checked before the first frame.
  explicit Rig(const std::string& widgets) {
    Time::Reset();  // a test may make several
    scene = SceneLoader::FromJson("Test", R"({"widgets":[)" + widgets + "]}");
    scene->AwakeAll();
  }
  ~Rig() {
    scene->DestroyAll();
    scene.reset();
  }
  Widget* W(const char* name = "T") { return scene->Find(name); }
  Tool_Tween* Tool(const char* name = "T") { return W(name)->Get<Tool_Tween>(); }
  // One step of 1/60 s. The clock moves first because the tweens read its delta, and the
  // end-of-frame work comes last, which is where a restarted tween begins.
  void Frame() {
    Time::Advance(1.0f / 60, 0);
    scene->UpdateAll();
    scene->Tweens().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    scene->RunSchedulesAll();
    scene->EndOfFrameAll();
  }
  // Seconds are rounded to whole frames: 0.25 gives 15 and 0.32 gives 19. The checks below
  // therefore leave a few frames of slack around the end of a tween.
  void Run(double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) Frame();
  }
};

// Both strings are pasted in as raw JSON. The tween part follows a comma already written here,
// while extra has to bring its own leading comma.
std::string Box(const std::string& tween, const std::string& extra = "") {
  return R"({"name":"T","size":[100,100],"image":"UI/Panel/White")" + extra +
         R"(,"behaviours":[{"type":"Tool_Tween",)" + tween + "}]}";
}

// No ScaleSetMode is given, so this pins the defaults: even a widget with scale 2 is at 0 after
// one frame and stays there.
TEST(ToolTween, DefaultScaleChannelCollapsesAndStaysCollapsed) {
  Rig r(Box(R"("ScaleFlag": true)", R"(,"scale":2)"));
  EXPECT_TRUE(r.scene->errors.empty());
  r.Frame();
  EXPECT_FLOAT_EQ(r.W()->localScale.x, 0);
  r.Run(1.0);
  EXPECT_FLOAT_EQ(r.W()->localScale.x, 0);
  EXPECT_FLOAT_EQ(r.W()->localScale.y, 0);
}

// Form and To are factors of the widget's own scale, so To 1 ends at 2 and 3. The middle check
// comes after 16 frames of 30, where the curve is slightly past half way; the tolerances allow for
// that.
TEST(ToolTween, PopInGrowsFromNothingToItsOwnScaleInHalfASecond) {
  Rig r(Box(R"("ScaleFlag": true, "ScaleSetMode": {"Form": [0,0,0], "To": [1,1,1]})", R"(,"scale":[2,3])"));
  r.Frame();
  EXPECT_LT(r.W()->localScale.x, 0.1f);
  r.Run(0.25);  // easeInOutSine is symmetric: half way at half time
  EXPECT_NEAR(r.W()->localScale.x, 1.0f, 0.12f);
  EXPECT_NEAR(r.W()->localScale.y, 1.5f, 0.18f);
  r.Run(0.3);
  EXPECT_FLOAT_EQ(r.W()->localScale.x, 2);
  EXPECT_FLOAT_EQ(r.W()->localScale.y, 3);
}

TEST(ToolTween, StartValuesTouchOnlyFlaggedChannels) {
  Rig r(Box(R"("RestStartValue": "TweenForm", "ScaleFlag": true,
               "ScaleSetMode": {"Form": [0.5,0.5,1], "To": [1,1,1], "Time": 1},
               "RotationSetMode": {"Form": [0,0,90]}, "ColorSetMode": {"Form": [1,0,0,1]})",
            R"(,"color":"#00FF00")"));
  // Awake applied the scale start value (times the original scale) only.
  EXPECT_FLOAT_EQ(r.W()->localScale.x, 0.5f);
  // Rotation and colour have Form values too, 90 degrees and red, but their flags are off, so the
  // widget keeps its angle and its green.
  EXPECT_FLOAT_EQ(r.W()->localEuler.z, 0);
  EXPECT_EQ(r.W()->color, (Color{0, 1, 0, 1}));
}

// The first check is at 27 frames, short of the 30 of the delay. The second is at 48, past the 42
// that delay and movement take together.
TEST(ToolTween, DelayWaitsBeforeTheChannelsRun) {
  Rig r(Box(R"("DelayTime": 0.5, "MoveFlag": true,
               "MoveSetMode": {"Mode": "To", "To": [100, 0, 0], "Time": 0.2, "EaseType": "linear"})"));
  r.Run(0.45);
  EXPECT_FLOAT_EQ(r.W()->localPosition.x, 0);
  r.Run(0.35);
  EXPECT_FLOAT_EQ(r.W()->localPosition.x, 100);
}

TEST(ToolTween, ShownAgainReplaysOnlyWithUseOnEnable) {
  for (bool replay : {false, true}) {
    Rig r(Box(std::string(R"("UseOnEnable": )") + (replay ? "true" : "false") +
              R"(, "MoveFlag": true, "RestStartValue_Move": "TweenForm",
                  "MoveSetMode": {"Form": [-50,0,0], "To": [50, 0, 0], "Time": 0.2})"));
    r.Run(0.5);
    ASSERT_FLOAT_EQ(r.W()->localPosition.x, 50);
    r.W()->SetActive(false);
    r.Frame();
    // Checked before another frame runs, so the start value has to come from the activation
    // itself.
    r.W()->SetActive(true);
    // The restart puts the start value back at once and runs at the end of the frame.
    EXPECT_FLOAT_EQ(r.W()->localPosition.x, replay ? -50 : 50) << replay;
    // This frame lets the restart reach its end-of-frame start; the next 6 frames are then about
    // half of the 12-frame move.
    r.Frame();
    r.Run(0.1);
    if (replay) {
      EXPECT_GT(r.W()->localPosition.x, -50);
      EXPECT_LT(r.W()->localPosition.x, 50);
    }
    r.Run(0.3);
    EXPECT_FLOAT_EQ(r.W()->localPosition.x, 50);
  }
}

// There and back take 0.3 s each. After 18 frames the scale is at its peak with the widget still
// active; at 37 frames, just over 0.6 s, it is back at 1 and closed, with the counter at 0 again.
TEST(ToolTween, ScalePingPongOnceClosesTheObjectAfterOneThereAndBack) {
  Rig r(Box(R"("ScaleFlag": true, "ScaleSetMode": {"Form": [1,1,1], "To": [2,2,2], "Time": 0.3,
               "Looptype": "pingPong", "PingPongOne": true, "PingPongOneCompleteColse": true})"));
  r.Run(0.3);
  EXPECT_NEAR(r.W()->localScale.x, 2, 0.05f);
  EXPECT_TRUE(r.W()->ActiveSelf());
  r.Run(0.32);
  EXPECT_FALSE(r.W()->ActiveSelf());
  EXPECT_NEAR(r.W()->localScale.x, 1, 0.05f);
  EXPECT_EQ(r.Tool()->ScaleCount, 0);
}

// PingPongOneCompleteColse also works without a Looptype: the widget is open after 6 of the 12
// frames and closed by frame 15.
TEST(ToolTween, CloseAtTheEndOfASingleTween) {
  Rig r(Box(R"("ScaleFlag": true, "ScaleSetMode": {"Form": [1,1,1], "To": [0,0,0], "Time": 0.2,
               "PingPongOneCompleteColse": true})"));
  r.Run(0.1);
  EXPECT_TRUE(r.W()->ActiveSelf());
  r.Run(0.15);
  EXPECT_FALSE(r.W()->ActiveSelf());
}

// Addition on colour ends at To itself: blue turns to pure red, not to the sum of both. The second
// run is longer than a way back would take, so a return would have shown.
TEST(ToolTween, ColourAdditionPlaysOnceEvenWithPingPong) {
  Rig r(Box(R"("ColorFlag": true, "ColorSetMode": {"Mode": "Addition", "To": [1,0,0,1], "Time": 0.2,
               "Looptype": "pingPong", "EaseType": "linear"})",
            R"(,"color":"#0000FF")"));
  r.Run(0.25);
  EXPECT_EQ(r.W()->color, (Color{1, 0, 0, 1}));
  r.Run(0.3);  // no way back
  EXPECT_EQ(r.W()->color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(Tween::IsRunning(r.W()));
}

// Mode Form runs from the given value to the widget's own colour. The last comparison is exact, so
// the tween has to land on the original and not merely near it.
TEST(ToolTween, ColourFormReturnsToTheOriginalColour) {
  Rig r(Box(R"("ColorFlag": true, "ColorSetMode": {"Mode": "Form", "Form": [1,1,1,0], "Time": 0.2})",
            R"(,"color":"#336699")"));
  Color original = r.W()->color;
  r.Frame();
  EXPECT_LT(r.W()->color.a, 0.2f);
  r.Run(0.3);
  EXPECT_EQ(r.W()->color, original);
}

TEST(ToolTween, RotationByOneTurnComesRoundOnce) {
  Rig r(Box(
      R"("RotationFlag": true, "RotationSetMode": {"Mode": "By", "Value": [0,0,1], "Time": 0.4, "EaseType": "linear"})"));
  r.Run(0.2);
  // Value counts turns, so 1 means 360 degrees and half time means 180. Adding 720 before fmod
  // brings a negative angle into range, so either direction passes.
  EXPECT_NEAR(std::fmod(r.W()->localEuler.z + 720, 360), 180, 3);
  r.Run(0.3);
  EXPECT_NEAR(std::fabs(r.W()->localEuler.z), 360, 0.01f);
}

// Four laps of 0.5 s add 10 each and reach 40. The tolerance is a little more than one frame of
// movement, 10 / 30 = 0.33.
TEST(ToolTween, RepeatingAdditionKeepsMovingWithoutDrift) {
  Rig r(Box(R"("MoveFlag": true, "MoveSetMode": {"Mode": "Addition", "Value": [10,0,0], "Time": 0.5,
               "Looptype": "loop", "EaseType": "linear"})"));
  r.Run(2.0);
  EXPECT_NEAR(r.W()->localPosition.x, 40, 0.5f);
}

// Two seconds cover several shakes of 0.3 s. Offsets are measured from the widget's own position,
// and the moved flag keeps a widget that stands still from passing the range checks.
TEST(ToolTween, SlowShakeStaysWithinItsRange) {
  Rig r(Box(R"("MoveFlag": true, "MoveSetMode": {"Mode": "SlowShake", "Value": [20,10,0], "Time": 0.3,
               "Looptype": "loop"})",
            R"(,"pos":[100,50])"));
  float maxDx = 0, maxDy = 0;
  bool moved = false;
  for (int i = 0; i < 120; ++i) {
    r.Frame();
    maxDx = std::max(maxDx, std::fabs(r.W()->localPosition.x - 100));
    maxDy = std::max(maxDy, std::fabs(r.W()->localPosition.y - 50));
    moved = moved || maxDx > 0.5f;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxDx, 20.001f);
  EXPECT_LE(maxDy, 10.001f);
}

// A requested kind the widget carries is kept, otherwise the one it has is used. With both
// present, Sprite goes to the image and Text3D to the text. CanvasGroup needs no drawable of its
// own, and None stays None.
TEST(ToolTween, RendererKindResolvesToWhatTheWidgetCarries) {
  using RM = Tool_Tween::RendererMode;
  Widget imageOnly, textOnly, both, bare;
  imageOnly.image.emplace();
  textOnly.text.emplace();
  both.image.emplace();
  both.text.emplace();
  struct Case {
    Widget* w;
    RM requested, expect;
  } cases[] = {
      {&textOnly, RM::Image, RM::Text}, {&imageOnly, RM::Text, RM::Image},
      {&both, RM::Sprite, RM::Image},   {&both, RM::Text, RM::Text},
      {&both, RM::Text3D, RM::Text},    {&textOnly, RM::Mesh, RM::Text},
      {&bare, RM::Sprite, RM::None},    {&bare, RM::CanvasGroup, RM::CanvasGroup},
      {&imageOnly, RM::None, RM::None},
  };
  for (auto& c : cases)
    EXPECT_EQ(int(Tool_Tween::ResolveRenderer(c.w, c.requested)), int(c.expect)) << int(c.requested);
}

// Without an image or text there is no colour to animate or to read, and OriginalColor holds half
// grey at half alpha.
TEST(ToolTween, ColourOnABareWidgetChangesNothing) {
  Rig r(
      R"({"name":"T","behaviours":[{"type":"Tool_Tween","ColorFlag":true,"ColorSetMode":{"Form":[1,0,0,1],"To":[0,1,0,1]}}]})");
  Color before = r.W()->color;
  r.Run(0.6);
  EXPECT_EQ(r.W()->color, before);
  EXPECT_EQ(r.Tool()->OriginalColor, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// The group's alpha multiplies each child's own, so A returns to 0.5 and B to 1 when the group
// reaches 1.
TEST(ToolTween, CanvasGroupFadesTheWholeBranch) {
  Rig r(R"({"name":"T","behaviours":[{"type":"Tool_Tween","MyRendererMode":"CanvasGroup","ColorFlag":true,
           "ColorSetMode":{"Form":[1,1,1,0],"To":[1,1,1,1],"Time":0.2}}],
           "children":[{"name":"A","image":"UI/Panel/White","alpha":0.5},{"name":"B","text":"x"}]})");
  r.Frame();
  EXPECT_LT(r.W("A")->color.a, 0.1f);
  r.Run(0.3);
  EXPECT_FLOAT_EQ(r.W("A")->color.a, 0.5f);
  EXPECT_FLOAT_EQ(r.W("B")->color.a, 1.0f);
}

// The first tween would darken the widget for 5 seconds. If it kept running beside the new one,
// the colour could not settle on exact white after the trip to red and back.
TEST(ToolTween, CodeCallsStopTheirChannelFirst) {
  Rig r(Box(R"("ColorFlag": true, "ColorSetMode": {"Form": [1,1,1,1], "To": [0,0,0,1], "Time": 5})"));
  r.Run(0.1);
  r.Tool()->ColorPingPongOne(Color{1, 1, 1, 1}, Color{1, 0, 0, 1}, 0.2f);
  r.Run(0.2);
  EXPECT_NEAR(r.W()->color.g, 0, 0.01f);
  r.Run(0.3);
  EXPECT_EQ(r.W()->color, (Color{1, 1, 1, 1}));

  r.Tool()->ScaleTo(false, {3, 3, 3}, 0.1f);
  r.Run(0.15);
  EXPECT_FLOAT_EQ(r.W()->localScale.x, 3);
}

// Bad settings do not throw; they are collected in the scene's errors. Each case holds one
// mistake, and the first error has to name it.
TEST(ToolTween, SceneSettingsAreCheckedLikeEveryField) {
  struct Case {
    const char* settings;
    const char* expect;
  } cases[] = {
      {R"("ScaleSetMode": {"Tme": 1})", "unknown field 'Tme'"},
      {R"("MoveSetMode": {"Mode": "Sideways"})", "'Mode' is not one of its values"},
      {R"("MoveSetMode": {"EaseType": 40})", "'EaseType' is not a curve"},
      {R"("RotationSetMode": {"To": [1]})", "'To' must be"},
      {R"("ColorSetMode": {"To": "red"})", "'To' must be"},
      {R"("MyRendererMode": 9)", "'MyRendererMode'"},
  };
  std::unique_ptr<Scene> s;
  for (auto& c : cases) {
    s = SceneLoader::FromJson("Test", "{\"widgets\":[" + Box(c.settings) + "]}");
    ASSERT_FALSE(s->errors.empty()) << c.settings;
    EXPECT_NE(s->errors[0].find(c.expect), std::string::npos) << s->errors[0];
  }
  // Names and stored indices mean the same.
  auto a = SceneLoader::FromJson(
      "A", "{\"widgets\":[" + Box(R"("ScaleSetMode": {"Mode": 4, "EaseType": 27, "Looptype": 2})") + "]}");
  auto b = SceneLoader::FromJson(
      "B", "{\"widgets\":[" +
               Box(R"("ScaleSetMode": {"Mode": "Shake", "EaseType": "easeOutBack", "Looptype": "pingPong"})") + "]}");
  auto* ta = a->Find("T")->Get<Tool_Tween>();
  auto* tb = b->Find("T")->Get<Tool_Tween>();
  EXPECT_EQ(ta->ScaleSetMode.Mode, tb->ScaleSetMode.Mode);
  EXPECT_EQ(ta->ScaleSetMode.EaseType, tb->ScaleSetMode.EaseType);
  EXPECT_EQ(ta->ScaleSetMode.Looptype, tb->ScaleSetMode.Looptype);
  // The scenes go before the cache is cleared, so none of them outlives the resources it was
  // loaded with.
  s.reset();
  a.reset();
  b.reset();
  Resources::ClearCache();
}

TEST(ToolTween, ResetPrimesTheColourForTheDrawable) {
  Tool_Tween t;
  Widget w;
  w.image.emplace();
  t.widget = &w;
  // Empties the log first, so the check after Reset sees just the lines that Reset itself wrote.
  Log::Take();
  t.Reset();
  EXPECT_EQ(t.ColorSetMode.Form, (Color{1, 1, 1, 1}));
  EXPECT_EQ(t.ColorSetMode.To, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(Log::Take().empty());  // an editor's reset, not worth a log line
  // w is declared after t and so is destroyed first; clearing the pointer keeps t from holding a
  // dead widget in its own destructor.
  t.widget = nullptr;
}

}  // namespace
