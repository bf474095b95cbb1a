// Long press on a button: held past the threshold it fires its long-press
// handler once and the release clicks nothing; a short press is a click; a
// button without a long-press handler clicks on release however long held.
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"

namespace {

// Plays pointer presses of measured length on two buttons and checks which handlers fire. The
// loader builds HoldRecorder from its type name, and its handlers append to this one shared list,
// which the tests compare with what they expect. The list outlives each scene, so it must be
// cleared before a press is judged.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class HoldRecorder : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  HoldRecorder() {
    // The names must be bound in the constructor, because the loader checks a button's handlers
    // against them before anything wakes.
    Bind("Click", &HoldRecorder::OnClick);
    Bind("Long", &HoldRecorder::OnLong);
  }
  void OnClick(int i) { Journal().push_back("click" + std::to_string(i)); }
  void OnLong(int i) { Journal().push_back("long" + std::to_string(i)); }
};
REGISTER_BEHAVIOUR(HoldRecorder)

struct LongPress : ::testing::Test {
  std::unique_ptr<Scene> s;
  void SetUp() override {
    s = SceneLoader::FromJson("Test", R"({"widgets":[{"name":"Host","behaviours":[{"type":"HoldRecorder"}],"children":[
      {"name":"Both","pos":[-200,0],"size":[100,100],"button":{"handler":"Click","arg":1,"longPress":"Long","longPressArg":7}},
      {"name":"Plain","pos":[200,0],"size":[100,100],"button":{"handler":"Click","arg":2}}
    ]}]})");
    ASSERT_TRUE(s->errors.empty()) << s->errors[0];
    s->AwakeAll();
    Journal().clear();
  }
  // Frames of 1/60 s, as the game loop runs them.
  void Hold(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.7 s is 42 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Time::Advance(1.0f / 60, 0);
      // The clock and the input are all a hold needs; the scene itself is not updated here.
      Input::EndFrame();
    }
  }
  std::vector<std::string> Press(Vec2 at, double seconds, Vec2 releaseAt) {
    Journal().clear();
    Input::PointerDown(s.get(), at);
    Hold(seconds);
    Input::PointerUp(s.get(), releaseAt);
    // A few frames after the release, so that anything firing late still lands in the journal.
    Hold(0.1);
    return Journal();
  }
};

TEST_F(LongPress, HeldPastTheThresholdFiresOnceAndSuppressesTheClick) {
  using V = std::vector<std::string>;
  // The threshold lies between the 0.5 s and 0.7 s cases. The arguments 1 and 7 on the same button
  // show which handler ran.
  struct Case {
    const char* what;
    Vec2 at;
    double held;
    Vec2 release;
    V expect;
  } cases[] = {
      {"a tap is a click", {-200, 0}, 0.1, {-200, 0}, V{"click1"}},
      {"just short of the threshold is still a click", {-200, 0}, 0.5, {-200, 0}, V{"click1"}},
      {"held long fires the long press, not the click", {-200, 0}, 0.7, {-200, 0}, V{"long7"}},
      {"held much longer fires it only once", {-200, 0}, 3.0, {-200, 0}, V{"long7"}},
      {"released elsewhere after the long press: nothing more", {-200, 0}, 0.7, {200, 0}, V{"long7"}},
      {"a button without a long press clicks however long held", {200, 0}, 2.0, {200, 0}, V{"click2"}},
      {"a short press released off the button does nothing", {-200, 0}, 0.1, {0, 300}, V{}},
  };
  for (auto& c : cases) EXPECT_EQ(Press(c.at, c.held, c.release), c.expect) << c.what;
}

TEST_F(LongPress, AButtonGreyedOrHiddenWhileHeldFiresNothing) {
  Widget* both = s->Find("Both");
  Input::PointerDown(s.get(), {-200, 0});
  both->SetInteractable(false);
  Hold(1.0);
  Input::PointerUp(s.get(), {-200, 0});
  EXPECT_TRUE(Journal().empty());

  both->SetInteractable(true);
  Input::PointerDown(s.get(), {-200, 0});
  both->SetActive(false);
  Hold(1.0);
  // Shown again before the release, so the button looks pressable by then: hiding it must have
  // cancelled the press itself.
  both->SetActive(true);
  Input::PointerUp(s.get(), {-200, 0});
  EXPECT_TRUE(Journal().empty());
}

TEST(LongPressFile, AnUnknownLongPressHandlerIsASceneError) {
  auto s =
      SceneLoader::FromJson("Test", R"({"widgets":[{"name":"Host","behaviours":[{"type":"HoldRecorder"}],"children":[
      {"name":"B","button":{"handler":"Click","longPress":"NoSuchHandler"}}]}]})");
  // "Click" is bound, so the first error can only concern the long press, and it is there straight
  // after loading.
  ASSERT_FALSE(s->errors.empty());
  EXPECT_NE(s->errors[0].find("widget 'B': field 'button.longPress': no behaviour handles 'NoSuchHandler'"),
            std::string::npos)
      << s->errors[0];
}

}  // namespace
