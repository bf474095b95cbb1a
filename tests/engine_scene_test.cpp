// Scene files and tap routing: loud errors for bad scene files, the
// lifecycle order, and which widget a tap reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"

namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Recorder() {
    Bind("Press", &Recorder::Press);
    Bind("PressSlot", &Recorder::PressSlot);
  }
  void Configure(Config& c) override { tag = c.String("tag", "?"); }
  void Awake() override { Journal().push_back(tag + ".Awake"); }
  void OnEnable() override { Journal().push_back(tag + ".OnEnable"); }
  void Start() override { Journal().push_back(tag + ".Start"); }
  void Update() override {
    if (updates++ == 0) Journal().push_back(tag + ".Update");
  }
  void OnDisable() override { Journal().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(tag + ".OnDestroy"); }
  void Press() { Journal().push_back(tag + ".Press"); }
  void PressSlot(int i) { Journal().push_back(tag + ".Slot" + std::to_string(i)); }
  std::string tag;
  int updates = 0;
};
REGISTER_BEHAVIOUR(Recorder)

std::unique_ptr<Scene> Load(const std::string& json) { return SceneLoader::FromJson("Test", json); }

void Step(Scene& s) {
  Time::Advance(1.0f / 60, 0);
  s.UpdateAll();
}

TEST(SceneFile, ErrorsNameTheFileTheWidgetAndTheField) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"widgets":[{"name":"A","colour":"#ffffff"}]})", "widget 'A': unknown field 'colour'"},
      {R"({"widgets":[{"name":"A"},{"name":"A"}]})", "widget 'A': duplicate name"},
      {R"({"widgets":[{"name":"A","pos":"left"}]})", "widget 'A': field 'pos'"},
      {R"({"widgets":[{"name":"A","image":"UI/Nowhere"}]})", "widget 'A': field 'image': missing sprite 'UI/Nowhere'"},
      {R"({"widgets":[{"name":"A","behaviours":[{"type":"NoSuchThing"}]}]})", "unknown behaviour 'NoSuchThing'"},
      {R"({"widgets":[{"name":"A","behaviours":[{"type":"Recorder","tga":"x"}]}]})", "widget 'A': Recorder: unknown field 'tga'"},
      {R"({"widgets":[{"name":"A","button":{"handler":"Nobody"}}]})", "widget 'A': field 'button.handler': no behaviour handles 'Nobody'"},
      {R"({"widgets":[{"name":"A","text":{"value":"x","sise":3}}]})", "field 'text.sise'"},
      {R"({"widgets":[], "widgetz":[]})", "unknown top-level field 'widgetz'"},
      {R"([1,2])", "not a JSON object"},
  };
  for (auto& c : cases) {
    auto s = Load(c.json);
    ASSERT_FALSE(s->errors.empty()) << c.json;
    EXPECT_NE(s->errors[0].find("Scenes/Test"), std::string::npos) << s->errors[0];
    EXPECT_NE(s->errors[0].find(c.expect), std::string::npos) << s->errors[0];
  }
}

TEST(SceneFile, RepeatAndTemplatesBuildNumberedWidgets) {
  auto s = Load(R"({
    "templates": {"Card": {"size": [200, 100], "button": {"handler": "PressSlot", "arg": "{i}"}}},
    "widgets": [{"name": "Host", "behaviours": [{"type": "Recorder", "tag": "H"}], "children": [
      {"name": "AnswerBtn{i}", "use": "Card", "repeat": {"count": 4, "step": [220, 0]}, "pos": [-330, 0]}
    ]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  for (int i = 0; i < 4; ++i) {
    Widget* w = s->Find("AnswerBtn" + std::to_string(i));
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->localPosition.x, -330.0f + 220.0f * i);
    EXPECT_FLOAT_EQ(w->size.x, 200.0f);
  }
  Journal().clear();
  s->AwakeAll();
  s->Find("AnswerBtn2")->Click();
  EXPECT_EQ(Journal().back(), "H.Slot2");
}

TEST(SceneLifecycle, AwakeEnableThenStartBeforeTheFirstUpdateThenDisableAndDestroy) {
  auto s = Load(R"({"widgets":[
    {"name":"A","behaviours":[{"type":"Recorder","tag":"a"}]},
    {"name":"B","active":false,"behaviours":[{"type":"Recorder","tag":"b"}]}]})");
  ASSERT_TRUE(s->errors.empty());
  Journal().clear();
  s->AwakeAll();
  Step(*s);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  Journal().clear();
  s->Find("B")->SetActive(true);  // an inactive widget wakes when first shown
  Step(*s);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update"}));
  Journal().clear();
  s.reset();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

struct TapFixture : ::testing::Test {
  std::unique_ptr<Scene> s;
  void SetUp() override {
    // Two buttons side by side, a panel that blocks taps over the right one,
    // and a greyed button on the left one.
    s = Load(R"({"widgets":[{"name":"Host","behaviours":[{"type":"Recorder","tag":"h"}],"children":[
      {"name":"Left","pos":[-200,0],"size":[100,100],"button":{"handler":"PressSlot","arg":1}},
      {"name":"Right","pos":[200,0],"size":[100,100],"button":{"handler":"PressSlot","arg":2}},
      {"name":"Hidden","pos":[-200,0],"size":[100,100],"active":false,"button":{"handler":"PressSlot","arg":3}},
      {"name":"Panel","pos":[200,0],"size":[300,300],"blocksTaps":true,"children":[
        {"name":"PanelBtn","pos":[0,100],"size":[80,40],"button":{"handler":"PressSlot","arg":4}}]},
      {"name":"Greyed","pos":[-200,0],"size":[60,60],"button":{"handler":"PressSlot","arg":5,"interactable":false}},
      {"name":"Scaled","pos":[0,-250],"scale":[2,1],"size":[50,50],"button":{"handler":"PressSlot","arg":6}}
    ]}]})");
    ASSERT_TRUE(s->errors.empty()) << s->errors[0];
    s->AwakeAll();
    Journal().clear();
  }
  std::string TapAt(float x, float y) {
    Widget* w = Input::Tap(s.get(), {x, y});
    return w ? w->name : "";
  }
};

TEST_F(TapFixture, TheTopMostWidgetThatTakesTapsGetsIt) {
  struct Case {
    Vec2 at;
    const char* hit;
    const char* journal;  // "" = nothing pressed
  } cases[] = {
      {{-165, 45}, "Left", "h.Slot1"},     // beside the greyed button, on Left
      {{-200, 0}, "Greyed", ""},          // a greyed button stops the tap, nothing fires
      {{-200, -38}, "Greyed", ""},        // its 60 units grow to a touch area of 80
      {{200, 138}, "PanelBtn", "h.Slot4"},   // a 40-high button takes taps up to 40 from its middle
      {{200, 0}, "Panel", ""},            // the blocking panel covers Right
      {{200, 100}, "PanelBtn", "h.Slot4"},  // a button on the panel works
      {{40, -250}, "Scaled", "h.Slot6"},  // hit area follows the scale
      {{60, -250}, "", ""},               // just outside it
      {{0, 300}, "", ""},                 // empty space
  };
  for (auto& c : cases) {
    Journal().clear();
    EXPECT_EQ(TapAt(c.at.x, c.at.y), c.hit) << c.at.x << "," << c.at.y;
    if (*c.journal) {
      ASSERT_EQ(Journal().size(), 1u);
      EXPECT_EQ(Journal()[0], c.journal);
    } else {
      EXPECT_TRUE(Journal().empty());
    }
  }
}

TEST_F(TapFixture, AWidgetFlattenedToALineTakesTapsOnlyOnIt) {
  Widget* right = s->Find("Right");
  s->Find("Panel")->SetActive(false);
  right->localScale = {1, 0, 1};  // a card halfway through its turn
  EXPECT_EQ(TapAt(200, 0), "Right");
  EXPECT_EQ(TapAt(200, 30), "");
  EXPECT_EQ(TapAt(200, 300), "");
}

TEST_F(TapFixture, InactiveWidgetsAndTheirChildrenTakeNoTaps) {
  s->Find("Panel")->SetActive(false);
  EXPECT_EQ(TapAt(200, 0), "Right");
  EXPECT_EQ(TapAt(200, 100), "");
}

TEST(Anchors, CornerControlsFollowTheCanvasEdges) {
  auto s = Load(R"({"widgets":[{"name":"Corner","anchor":["right","top"],"pos":[-50,-40],"size":[80,60]}]})");
  ASSERT_TRUE(s->errors.empty());
  for (float width : {960.0f, 1280.0f, 1560.0f}) {
    s->SetCanvas({width, 720});
    Vec3 p = s->Find("Corner")->Position();
    EXPECT_FLOAT_EQ(p.x, width / 2 - 50);
    EXPECT_FLOAT_EQ(p.y, 360 - 40);
  }
}

TEST(Transforms, SetPositionIsTheInverseOfPositionUnderScaledRotatedParents) {
  Scene s("T");
  Widget* p = s.Root()->AddChild(std::make_unique<Widget>("P"));
  p->localPosition = {100, 50, 0};
  p->localScale = {2, 0.5f, 1};
  p->localEuler.z = 30;
  Widget* c = p->AddChild(std::make_unique<Widget>("C"));
  c->SetPosition({-40, 70, 0});
  Vec3 back = c->Position();
  EXPECT_NEAR(back.x, -40, 1e-3);
  EXPECT_NEAR(back.y, 70, 1e-3);
}

}  // namespace
