// Scene files and tap routing: loud errors for bad scene files, the
// lifecycle order, and which widget a tap reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"
#include "support/Harness.h"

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

// Looks up two audio players: one on a widget without a player, one on a
// widget that is not there.
class Listener : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Awake() override {
    FindPlayer("Quiet");
    FindPlayer("Nowhere");
  }
};
REGISTER_BEHAVIOUR(Listener)

// Declares its widgets instead of finding them: one by name, three numbered.
class Declarer : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Ref<> Title{this, "Title"};
  Refs<3> Slot{this, "Slot"};
  bool foundAtAwake = false;
  void Awake() override { foundAtAwake = Title && Slot[0] && Slot[1]; }
};
REGISTER_BEHAVIOUR(Declarer)

// A panel's declared parts: below its own widget by part name, optional
// ones, names listed one by one, and a behaviour on a part.
class PanelDeclarer : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  Ref<> Box{this, PanelPart("Box")};
  OptionalRef<> Extra{this, PanelPart("Extra")};
  Ref<> Lid{this, PanelPart("Lid")};
  Refs<2> Sides{this, {"Left", "Right"}};
  Ref<Recorder> Knob{this, PanelPart("Knob")};
  bool foundAtAwake = false;
  void Awake() override { foundAtAwake = Box && Sides[0]; }
};
REGISTER_BEHAVIOUR(PanelDeclarer)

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
      {R"({"widgets":[{"name":"A","behaviours":[{"type":"Recorder","tga":"x"}]}]})",
       "widget 'A': Recorder: unknown field 'tga'"},
      {R"({"widgets":[{"name":"A","button":{"handler":"Nobody"}}]})",
       "widget 'A': field 'button.handler': no behaviour handles 'Nobody'"},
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

TEST(SceneFile, AMissingAudioPlayerIsAnErrorLikeAMissingWidget) {
  auto s = Load(R"({"widgets":[{"name":"Quiet","behaviours":[{"type":"Listener"}]}]})");
  s->AwakeAll();
  auto has = [&](const std::string& part) {
    return std::any_of(s->errors.begin(), s->errors.end(), [&](auto& e) { return e.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("Listener: widget 'Quiet' has no audio player"));
  EXPECT_TRUE(has("Listener: missing widget 'Nowhere'"));
}

TEST(SceneFile, DeclaredWidgetsAreFoundBeforeAwakeAndEachMissingOneIsAnError) {
  auto s = Load(R"({"widgets":[{"name":"Host","behaviours":[{"type":"Declarer"}],
    "children":[{"name":"Title"},{"name":"Slot0"},{"name":"Slot1"}]}]})");
  s->AwakeAll();
  auto* d = s->Find("Host")->Get<Declarer>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->foundAtAwake);
  EXPECT_EQ(d->Title.get(), s->Find("Title"));
  EXPECT_EQ(d->Slot[1], s->Find("Slot1"));
  EXPECT_FALSE(d->AllFound());
  ASSERT_EQ(s->errors.size(), 1u);
  EXPECT_NE(s->errors[0].find("Declarer: missing widget 'Slot2'"), std::string::npos) << s->errors[0];
}

TEST(SceneFile, DeclaredPartsAreFoundBelowTheirPanelEvenWhileItIsHidden) {
  // Two panels share the part names; each finds its own. The second is
  // hidden: a screen may call on it before it wakes, so its parts are there
  // from the start. It lacks its lid and its knob has no Recorder.
  auto s = Load(R"({"widgets":[
    {"name":"Left"},{"name":"Right"},
    {"name":"A","behaviours":[{"type":"PanelDeclarer"}],"children":[
      {"name":"A.Frame","children":[{"name":"A.Box"},{"name":"A.Lid"}]},
      {"name":"A.Knob","behaviours":[{"type":"Recorder"}]}]},
    {"name":"B","active":false,"behaviours":[{"type":"PanelDeclarer"}],"children":[
      {"name":"Box"},{"name":"B.Extra"},{"name":"B.Knob"}]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  s->AwakeAll();
  auto* a = s->Find("A")->Get<PanelDeclarer>();
  auto* b = s->Find("B")->Get<PanelDeclarer>();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->foundAtAwake);
  EXPECT_EQ(a->Box.get(), s->Find("A.Box"));
  EXPECT_EQ(a->Extra.get(), nullptr);
  EXPECT_EQ(a->Knob.get(), s->Find("A.Knob")->Get<Recorder>());
  EXPECT_EQ(a->Sides[1], s->Find("Right"));
  EXPECT_TRUE(a->AllFound());  // a missing optional part is no fault
  EXPECT_FALSE(b->IsAwake());
  EXPECT_EQ(b->Box.get(), s->Find("Box"));
  EXPECT_EQ(b->Extra.get(), s->Find("B.Extra"));
  EXPECT_FALSE(b->AllFound());
  std::vector<std::string> want = {"PanelDeclarer on 'B': missing part 'Lid'",
                                   "PanelDeclarer on 'B': missing part 'Knob (behaviour)'"};
  ASSERT_EQ(s->errors.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NE(s->errors[i].find("Scene Test: "), std::string::npos) << s->errors[i];
    EXPECT_NE(s->errors[i].find(want[i]), std::string::npos) << s->errors[i];
  }
  // Once started, the scene shows its errors above everything instead of
  // whatever its broken screen would (often nothing but its opening fade).
  s->UpdateAll();
  Widget* shown = s->Find("SceneErrors");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(s->Root()->Children().back().get(), shown);
  EXPECT_TRUE(shown->ActiveInHierarchy());
  for (const auto& w : want) EXPECT_NE(shown->Text().find(w), std::string::npos) << shown->Text();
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

// With wrap, a repeat lays its copies out in columns: every `wrap` copies
// start again from the first place, moved by wrapStep.
TEST(SceneFile, RepeatWithWrapBuildsAGrid) {
  auto s = Load(R"({"widgets": [
      {"name": "Row{i}", "repeat": {"count": 5, "step": [0, -88], "wrap": 2, "wrapStep": [500, 0]}, "pos": [-250, 100]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  const float want[5][2] = {{-250, 100}, {-250, 12}, {250, 100}, {250, 12}, {750, 100}};
  for (int i = 0; i < 5; ++i) {
    Widget* w = s->Find("Row" + std::to_string(i));
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->localPosition.x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(w->localPosition.y, want[i][1]) << i;
  }
  auto bad = Load(R"({"widgets": [{"name": "R{i}", "repeat": {"count": 2, "wrap": 0}}]})");
  ASSERT_FALSE(bad->errors.empty());
  EXPECT_NE(bad->errors[0].find("repeat.wrap"), std::string::npos) << bad->errors[0];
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

// A frame goes through the tree as it is now, though the scene keeps its
// list of behaviours from frame to frame: what was hidden, added or moved
// since the last frame counts at once.
TEST(SceneFrame, AFrameSeesTheTreeAsItIsNow) {
  auto s = Load(R"({"widgets":[
    {"name":"A","behaviours":[{"type":"Recorder","tag":"a"}]},
    {"name":"B","active":false,"behaviours":[{"type":"Recorder","tag":"b"}]}]})");
  ASSERT_TRUE(s->errors.empty());
  s->AwakeAll();
  Step(*s);
  auto* a = s->Find("A")->Get<Recorder>();
  auto* b = s->Find("B")->Get<Recorder>();
  s->Find("B")->SetActive(true);
  Step(*s);
  EXPECT_EQ(b->updates, 1) << "a widget shown since the last frame is updated";
  s->Find("A")->SetActive(false);
  Step(*s);
  EXPECT_EQ(a->updates, 2) << "a hidden widget's behaviour is not updated";

  auto c = std::make_unique<Widget>();
  c->name = "C";
  auto* rc = c->AddBehaviour<Recorder>();
  rc->tag = "c";
  s->AddWidget(std::move(c), s->Find("B"));  // as the game adds a widget of its own
  Step(*s);
  EXPECT_EQ(rc->updates, 1) << "a behaviour added at run time is updated on the next frame";

  s->Find("A")->SetActive(true);
  Step(*s);
  Journal().clear();
  a->updates = b->updates = rc->updates = 0;
  s->Find("A")->SetAsLastSibling();
  Step(*s);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Update", "c.Update", "a.Update"})) << "tree order, as moved";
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
      {{-165, 45}, "Left", "h.Slot1"},      // beside the greyed button, on Left
      {{-200, 0}, "Greyed", ""},            // a greyed button stops the tap, nothing fires
      {{-200, -38}, "Greyed", ""},          // its 60 units grow to a touch area of 80
      {{200, 138}, "PanelBtn", "h.Slot4"},  // a 40-high button takes taps up to 40 from its middle
      {{200, 0}, "Panel", ""},              // the blocking panel covers Right
      {{200, 100}, "PanelBtn", "h.Slot4"},  // a button on the panel works
      {{40, -250}, "Scaled", "h.Slot6"},    // hit area follows the scale
      {{60, -250}, "", ""},                 // just outside it
      {{0, 300}, "", ""},                   // empty space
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

// A long frame (a stall) is clamped for the game clock, but tweens marked
// Realtime() get all of it.
TEST(SceneFrame, RealtimeTweensGetTheWholeOfALongFrame) {
  Harness h;
  ASSERT_TRUE(h.Start("Scene_Demo"));
  Widget* real = h.W("DemoButton");
  Widget* game = h.W("DemoCounter");
  ASSERT_TRUE(real && game);
  real->localPosition = game->localPosition = {0, 0, 0};
  Tween::MoveTo(real, {100, 0, 0}, 1).Local().SetEase(Ease::linear).Realtime();
  Tween::MoveTo(game, {100, 0, 0}, 1).Local().SetEase(Ease::linear);
  h.App().Step(0.5f);
  EXPECT_NEAR(real->localPosition.x, 50.0f, 0.01f);
  EXPECT_NEAR(game->localPosition.x, 100.0f * Time::kMaxDelta, 0.01f);
}

}  // namespace

namespace {
void Names(Widget* w, std::vector<std::string>& out) {
  out.push_back(w->name + (w->image && w->image->sprite ? ":" + w->image->sprite->Path() : ""));
  for (auto& c : w->Children()) Names(c.get(), out);
}
}  // namespace

// The next screen made a few widgets at a time comes out as it would have
// all at once, and the scene change then takes it instead of making another.
TEST(SceneAhead, ABuildInPiecesMakesTheSameSceneAndTheChangeTakesIt) {
  Harness h;
  for (const char* name : {"Scene_Menu", "Scene_GameMode1", "Scene_CatRoom"}) {
    SCOPED_TRACE(name);
    SceneBuild build(name);
    int steps = 0;
    while (!build.Step(0) && steps < 10000) ++steps;
    EXPECT_GT(steps, 3) << "built in one piece";
    auto pieces = build.Take();
    auto whole = SceneLoader::Load(name);
    ASSERT_TRUE(pieces && whole);
    std::vector<std::string> a, b;
    Names(pieces->Root(), a);
    Names(whole->Root(), b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(pieces->errors, whole->errors);
  }
  EXPECT_EQ(SceneBuild("Scene_Nowhere").Take(), nullptr);

  ASSERT_TRUE(h.Start("Scene_Title"));
  h.Frames(2);
  SceneManager& scenes = SceneManager::Get();
  // Through the routing screen to the map: kept across the one hop, then used.
  scenes.BuildAhead("Scene_Menu");
  h.Frames(3);
  scenes.LoadScene("Scene_Empty");
  h.Frames(1);
  EXPECT_EQ(scenes.Ahead(), "Scene_Menu");
  h.Frames(2);
  EXPECT_EQ(h.SceneName(), "Scene_Menu");
  EXPECT_EQ(scenes.Ahead(), "");
  EXPECT_TRUE(h.Errors().empty());
  // A screen built ahead that the game does not go to is dropped after the hop.
  scenes.BuildAhead("Scene_CatRoom");
  scenes.LoadScene("Scene_Empty");
  h.Frames(4);
  EXPECT_EQ(h.SceneName(), "Scene_Menu");
  EXPECT_EQ(scenes.Ahead(), "");
}

// On the web a scene may open before all of its pictures and sounds are in:
// they are put in place as soon as they arrive, named by the scene file or
// set by code, and a sound still on its way plays once it is in.
TEST(SceneArriving, PicturesAndSoundsStillOnTheirWayArePutInOnceTheyArrive) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pimo-arriving-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Scenes");
  std::ofstream(dir / "Scenes" / "Scene_Arrive.json") << R"({"widgets":[
    {"name":"Pic","size":[10,10],"image":{"sprite":"UI/Late/Pic","nativeSize":true}},
    {"name":"Coded","size":[10,10]},
    {"name":"Speaker","audio":{"clip":"Sound/Late/Clip"}},
    {"name":"Broken","image":"UI/Late/Never"}]})";
  struct Reset {
    fs::path dir;
    ~Reset() {
      ContentStream::PretendArriving({});
      fs::remove_all(dir);
    }
  } reset{dir};
  ContentStream::PretendArriving({"UI/Late/Pic", "UI/Late/Coded", "Sound/Late/Clip"});
  Harness::Setup setup;
  setup.resourcesDir = dir.string();
  Harness h(setup);
  ASSERT_TRUE(h.Start("Scene_Arrive"));
  h.Frames(1);
  // Only the picture that is not on its way is missing.
  ASSERT_EQ(h.Errors().size(), 1u);
  EXPECT_NE(h.Errors()[0].find("missing sprite 'UI/Late/Never'"), std::string::npos) << h.Errors()[0];
  h.W("Coded")->SetSprite("UI/Late/Coded");
  EXPECT_FALSE(h.W("Pic")->image->sprite);
  EXPECT_FALSE(h.W("Coded")->image->sprite);
  h.W("Speaker")->audio->Play();
  EXPECT_TRUE(h.Sounds().empty());

  fs::create_directories(dir / "UI" / "Late");
  fs::create_directories(dir / "Sound" / "Late");
  const fs::path res = fs::path(PIMO_SOURCE_DIR) / "Resources";
  fs::copy_file(res / "UI" / "Coin" / "Coin.png", dir / "UI" / "Late" / "Pic.png");
  fs::copy_file(res / "UI" / "Coin" / "Coin.png", dir / "UI" / "Late" / "Coded.png");
  fs::copy_file(res / "Sound" / "SE" / "SE_coin.ogg", dir / "Sound" / "Late" / "Clip.ogg");
  ContentStream::PretendArrived();
  h.Frames(1);
  auto pic = h.W("Pic")->image->sprite;
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Path(), "UI/Late/Pic");
  EXPECT_FLOAT_EQ(h.W("Pic")->size.x, pic->Width() * 0.5f);  // sized to it, as the scene asks
  ASSERT_TRUE(h.W("Coded")->image->sprite);
  EXPECT_EQ(h.W("Coded")->image->sprite->Path(), "UI/Late/Coded");
  h.W("Speaker")->audio->Play();
  EXPECT_EQ(h.Sounds(), std::vector<std::string>{"Sound/Late/Clip"});
}
