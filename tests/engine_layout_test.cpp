// Layout per screen class as scene data: each fit starts again from the
// scene's own values, settings keyed by class, a scene's own classes,
// parent-sized rectangles, and prefab instances that override widgets inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"

namespace {

// Three classes by the canvas's own ratio: above 2, above 1.5, the rest.
void UseClasses() {
  ScreenClasses c;
  // On the 720-high canvases used below, a width of 1600 gives 2.22 and is wider, 1280 gives 1.78
  // and is wide, 1000 and 960 give 1.39 and 1.33 and are narrow. The bound of 0 makes narrow take
  // whatever the others leave.
  c.table.bands = {{"wider", 2.0f}, {"wide", 1.5f}, {"narrow", 0.0f}};
  // The whole object is replaced, not just its table, so a ratio, overlay or touch hook set by an
  // earlier test is dropped as well.
  SceneManager::Get().screenClasses = c;
}

// Records what the widget looked like when it woke and when it started,
// and reads a setting keyed by class.
class Placer : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  // The second argument is what a screen class gets when the scene's Target has no entry for it.
  void Configure(Config& c) override { Target = c.VectorByClass("Target", {1, 2, 0}); }
  void Awake() override { atAwake = widget->localPosition; }
  void Start() override { atStart = widget->localPosition; }
  ByClass<Vec3> Target;
  Vec3 atAwake, atStart;
};
REGISTER_BEHAVIOUR(Placer)

std::unique_ptr<Scene> Load(const std::string& json) { return SceneLoader::FromJson("Test", json); }

// The first update is what makes a scene's first fit by class. After that SetCanvas fits again at
// once, so the tests step once and then only change the canvas.
void Step(Scene& s) {
  Time::Advance(1.0f / 60, 0);
  s.UpdateAll();
}

// Matches a part of the message, so a test can name the field and the complaint without spelling
// out the whole path in front of them.
bool HasError(const Scene& s, const std::string& part) {
  for (const auto& e : s.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

TEST(ScreenLayout, EveryFitStartsFromTheScenesOwnValues) {
  UseClasses();
  // The two classes change different fields: narrow moves and shrinks the box, wider resizes and
  // re-anchors it, and wide has no entry. Going from narrow straight to wider therefore shows
  // whether position and scale return to the scene's values, and the way back shows the same for
  // size and anchor.
  auto s = Load(R"({"widgets":[{"name":"Box","pos":[10,20],"scale":[1,1],"size":[100,50],"anchor":["center","top"],
    "layout":{"narrow":{"pos":[30,40],"scale":0.5},"wider":{"size":[200,60],"anchor":["left","bottom"]}}}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  Widget* box = s->Find("Box");
  s->SetCanvas({1280, 720});
  Step(*s);
  EXPECT_EQ(s->ScreenClassName(), "wide");
  // Sizes in turn, and back: nothing a class changed stays in another.
  struct Case {
    float width;
    const char* cls;
    Vec3 pos;
    float scale;
    Vec2 size;
    AnchorY anchorY;
  } cases[] = {
      {960, "narrow", {30, 40, 0}, 0.5f, {100, 50}, AnchorY::Top},
      {1600, "wider", {10, 20, 0}, 1, {200, 60}, AnchorY::Bottom},
      {1000, "narrow", {30, 40, 0}, 0.5f, {100, 50}, AnchorY::Top},
      {1280, "wide", {10, 20, 0}, 1, {100, 50}, AnchorY::Top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    box->localPosition.x = 999;  // moved by the game meanwhile: a laid-out field is the layout's again
    s->SetCanvas({c.width, 720});
    EXPECT_EQ(s->ScreenClassName(), c.cls);
    EXPECT_EQ(box->localPosition, c.pos);
    // The layout gives scale as the single number 0.5, which has to reach both axes.
    EXPECT_FLOAT_EQ(box->localScale.x, c.scale);
    EXPECT_FLOAT_EQ(box->localScale.y, c.scale);
    EXPECT_TRUE(box->size == c.size);
    EXPECT_EQ(box->anchorY, c.anchorY);
  }
}

TEST(ScreenLayout, TheFirstFitComesAfterAwakeAndBeforeStart) {
  UseClasses();
  auto s = Load(R"({"widgets":[{"name":"P","pos":[5,5],"layout":{"narrow":{"pos":[7,7]}},
    "behaviours":[{"type":"Placer","Target":{"narrow":[3,4],"wider":[5,6]}}]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  // 960 by 720 is narrow, but setting the canvas before the first update does not move the widget
  // yet. Awake therefore still sees the scene's 5,5, and the fit inside the first update puts it
  // at 7,7 before Start runs.
  s->SetCanvas({960, 720});
  s->AwakeAll();
  auto* p = s->Find("P")->Get<Placer>();
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(1, 2, 0));  // not fitted yet: the setting's own default
  Step(*s);
  EXPECT_EQ(p->atAwake, Vec3(5, 5, 0));
  EXPECT_EQ(p->atStart, Vec3(7, 7, 0));
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(3, 4, 0));
  s->SetCanvas({1280, 720});
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(1, 2, 0));  // a class the setting leaves out
  s->SetCanvas({1600, 720});
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(5, 6, 0));
}

// A bad scene still loads and lists its faults in errors, each with the path of the field. The
// screenClasses rows cover a bound that is not a number, a bound left out before the last class,
// and a misspelt key; only the last class may go without a bound, as "small" does in the next
// test.
TEST(ScreenLayout, UnknownClassesAndFieldsAreSceneErrors) {
  UseClasses();
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"widgets":[{"name":"A","layout":{"4:3":{"pos":[1,2]}}}]})",
       "widget 'A': field 'layout.4:3': no screen class '4:3'"},
      {R"({"widgets":[{"name":"A","layout":{"wide":{"rot":3}}}]})", "field 'layout.wide': field 'rot' is unknown"},
      {R"({"widgets":[{"name":"A","layout":{"wide":{"anchor":["up","top"]}}}]})",
       "field 'layout.wide': field 'anchor' must be"},
      {R"({"widgets":[{"name":"A","layout":[1]}]})", "field 'layout' must be an object"},
      {R"({"widgets":[{"name":"A","size":"parentt"}]})", "field 'size' must be [w, h] or \"parent\""},
      {R"({"widgets":[{"name":"A","behaviours":[{"type":"Placer","Target":{"wdie":[1,2]}}]}]})",
       "Placer: field 'Target': no screen class 'wdie'"},
      {R"({"widgets":[{"name":"A","behaviours":[{"type":"Placer","Target":{"wide":"x"}}]}]})",
       "Placer: field 'Target.wide' must be"},
      {R"({"screenClasses":[{"name":"a","above":1},{"name":"b","above":"x"}],"widgets":[]})", "field 'screenClasses'"},
      {R"({"screenClasses":[{"name":"a"},{"name":"b"}],"widgets":[]})", "field 'screenClasses'"},
      {R"({"screenClasses":[{"name":"a","above":1,"lgo":false},{"name":"b"}],"widgets":[]})", "field 'screenClasses'"},
  };
  for (const Case& c : cases) {
    auto s = Load(c.json);
    EXPECT_TRUE(HasError(*s, c.expect)) << c.json << "\n" << (s->errors.empty() ? "no errors" : s->errors[0]);
  }
}

TEST(ScreenLayout, ASceneMayBringItsOwnClassesAndOnlyAClassDependentSceneMeasuresAndLogs) {
  UseClasses();
  auto own =
      Load(R"({"screenClasses":[{"name":"big","above":1.7},{"name":"usual","above":1.4,"log":false},{"name":"small"}],
    "widgets":[{"name":"A","layout":{"small":{"pos":[1,1]}}}]})");
  ASSERT_TRUE(own->errors.empty()) << own->errors[0];
  // Empties the log first, so that the next Take returns only what this scene writes.
  Log::Take();
  own->SetCanvas({1280, 720});
  Step(*own);
  // 1280 by 720 is 1.78, above this scene's own 1.7; the game's table would have called it wide.
  EXPECT_EQ(own->ScreenClassName(), "big");
  EXPECT_EQ(Log::Take(), std::vector<std::string>{"big"});
  own->SetCanvas({1080, 720});
  // 1080 by 720 is 1.5, between 1.4 and 1.7. This class is marked "log": false, so the change to
  // it leaves the log empty.
  EXPECT_EQ(own->ScreenClassName(), "usual");
  EXPECT_TRUE(Log::Take().empty());
  own->SetCanvas({960, 720});
  EXPECT_EQ(own->Find("A")->localPosition, Vec3(1, 1, 0));
  EXPECT_EQ(Log::Take(), std::vector<std::string>{"small"});

  // Nothing in this scene depends on a class, so the class name stays empty through both sizes and
  // no line is logged.
  auto plain = Load(R"({"widgets":[{"name":"A","pos":[4,4]}]})");
  plain->SetCanvas({960, 720});
  Step(*plain);
  plain->SetCanvas({1600, 720});
  EXPECT_EQ(plain->ScreenClassName(), "");
  EXPECT_TRUE(Log::Take().empty());
}

TEST(ScreenLayout, TheGamesRatioDecidesTheClassWhenItGivesOne) {
  UseClasses();
  // The canvas below has a ratio of 2.22 and would be wider; the hook's 1.0 replaces that measure,
  // and only narrow's bound of 0 lies under it.
  SceneManager::Get().screenClasses.ratio = [] { return 1.0f; };
  auto s = Load(R"({"widgets":[{"name":"A","layout":{"narrow":{"pos":[1,1]}}}]})");
  s->SetCanvas({1600, 720});
  Step(*s);
  EXPECT_EQ(s->ScreenClassName(), "narrow");
}

// An overlay (the game's phone) lays its entries over the band's, in
// layouts and in settings, on the game's classes and a scene's own; taps
// are taken over the game's touch area, never under the engine's least.
TEST(ScreenLayout, AnOverlayAppliesOverTheBandAndComesAndGoesWithTheScreen) {
  UseClasses();
  bool phone = true;
  float touch = 120;
  auto& game = SceneManager::Get().screenClasses;
  game.table.overlays = {"phone"};
  // The hooks hold phone and touch by reference, so the test can change the device halfway by
  // setting the variables and then the canvas. They must not be called after this test returns.
  game.overlaysNow = [&] { return phone ? std::vector<std::string>{"phone"} : std::vector<std::string>{}; };
  game.minTouch = [&] { return touch; };
  auto s = Load(R"({"widgets":[{"name":"B","pos":[1,1],"size":[40,40],"button":true,
    "layout":{"narrow":{"pos":[2,2],"scale":0.5},"phone":{"pos":[3,3]}},
    "behaviours":[{"type":"Placer","Target":{"narrow":[3,4],"phone":[5,6]}}]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  Widget* b = s->Find("B");
  auto* p = b->Get<Placer>();
  s->SetCanvas({960, 720});
  Step(*s);
  EXPECT_EQ(s->ScreenOverlays(), std::vector<std::string>{"phone"});
  EXPECT_EQ(b->localPosition, Vec3(3, 3, 0));  // the phone's place
  EXPECT_FLOAT_EQ(b->localScale.x, 0.5f);      // the band's scale, which the phone leaves
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(5, 6, 0));
  // The button is 40 wide at scale 0.5, so it reaches only 10 from its centre. The touch area of
  // 120 widens that to 60 on each side: a tap at 55 hits and one at 65 misses.
  EXPECT_EQ(Input::HitTest(s.get(), b->WorldCentre() + Vec2{55, 0}), b);
  EXPECT_EQ(Input::HitTest(s.get(), b->WorldCentre() + Vec2{65, 0}), nullptr);
  phone = false;
  touch = 30;  // never under the engine's least
  s->SetCanvas({1000, 720});
  EXPECT_TRUE(s->ScreenOverlays().empty());
  EXPECT_EQ(b->localPosition, Vec3(2, 2, 0));
  EXPECT_EQ(p->ForScreen(p->Target), Vec3(3, 4, 0));
  // The game now asks for only 30, yet a tap just inside half of the engine's own minimum still
  // lands on the button.
  EXPECT_EQ(Input::HitTest(s.get(), b->WorldCentre() + Vec2{Input::kMinTouch / 2 - 1, 0}), b);
  // A scene's own classes know the game's overlays too.
  phone = true;
  auto own = Load(R"({"screenClasses":[{"name":"big","above":1.7},{"name":"small"}],
    "widgets":[{"name":"A","layout":{"small":{"pos":[1,1]},"phone":{"pos":[9,9]}}}]})");
  ASSERT_TRUE(own->errors.empty()) << own->errors[0];
  // The ratio of 1.33 picks "small", whose entry says 1,1; the phone's 9,9 is laid over it and
  // wins.
  own->SetCanvas({960, 720});
  Step(*own);
  EXPECT_EQ(own->Find("A")->localPosition, Vec3(9, 9, 0));
  UseClasses();  // nothing outlives the flags above
}

TEST(ScreenLayout, ParentSizedRectanglesFollowTheCanvas) {
  auto s = Load(R"({"widgets":[{"name":"Layer","size":"parent","children":[
    {"name":"Corner","anchor":["right","top"],"pos":[-50,-40],"size":[80,60]}]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  for (float width : {960.0f, 1560.0f, 1280.0f}) {
    // No step is needed here: the parent size follows the canvas as soon as it is set. The origin
    // is the canvas centre, so at width 960 the right edge is 480 and Corner stands at x 430, with
    // y at 360 - 40 = 320.
    s->SetCanvas({width, 720});
    EXPECT_TRUE(s->Find("Layer")->size == Vec2(width, 720));
    EXPECT_FLOAT_EQ(s->Find("Corner")->Position().x, width / 2 - 50);
    EXPECT_FLOAT_EQ(s->Find("Corner")->Position().y, 360 - 40);
  }
}

// A phone's notch and home bar: an edge of the screen is its safe area's for
// whatever is anchored to it, in a screen-sized layer too, but not for art
// that bleeds, for what is centred, or for edges of a smaller panel.
TEST(ScreenLayout, AnchorsToTheScreensEdgesKeepToItsSafeArea) {
  auto s = Load(R"({"widgets":[
    {"name":"Back","anchor":["left","top"],"pos":[50,-50]},
    {"name":"Ground","anchor":["center","bottom"],"bleed":true,"pos":[0,60]},
    {"name":"Middle","pos":[30,0]},
    {"name":"Layer","size":"parent","children":[{"name":"Score","anchor":["right","bottom"],"pos":[-50,50]}]},
    {"name":"Panel","size":[400,300],"children":[{"name":"Close","anchor":["right","top"],"pos":[-20,-20]}]}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  s->SetCanvas({1560, 720});
  struct Case {
    const char* name;
    // The canvas spans 780 to each side and 360 up and down. Back starts at -780 + 50 = -730 and
    // the left inset of 99 moves it to -631. Score goes from 730 to 650 by the right inset of 80
    // and from -310 to -274 by the bottom one of 36. Ground bleeds, Middle is centred and Close
    // hangs on a smaller panel, so their two columns are equal.
    Vec2 plain, withNotch;
  } cases[] = {
      {"Back", {-730, 310}, {-631, 310}},  {"Ground", {0, -300}, {0, -300}},  {"Middle", {30, 0}, {30, 0}},
      {"Score", {730, -310}, {650, -274}}, {"Close", {180, 130}, {180, 130}},
  };
  // The order is left, top, right, bottom. The first round has no insets and is checked against
  // the plain column, the second against withNotch.
  for (const Insets in : {Insets{}, Insets{99, 0, 80, 36}}) {
    s->SetInsets(in);
    for (const Case& c : cases) {
      const Vec2 want = in.left > 0 ? c.withNotch : c.plain;
      EXPECT_FLOAT_EQ(s->Find(c.name)->Position().x, want.x) << c.name << " with left inset " << in.left;
      EXPECT_FLOAT_EQ(s->Find(c.name)->Position().y, want.y) << c.name << " with left inset " << in.left;
    }
  }
  // The last insets are still set: x is -780 + 99, the width 1560 - 99 - 80, y is -360 + 36 and
  // the height 720 - 36.
  const Rect safe = s->SafeArea();
  EXPECT_FLOAT_EQ(safe.x, -681);
  EXPECT_FLOAT_EQ(safe.w, 1381);
  EXPECT_FLOAT_EQ(safe.y, -324);
  EXPECT_FLOAT_EQ(safe.h, 684);
}

// A resources folder of three prefabs: a panel holding a badge, and one that holds itself.
class PrefabFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side from writing into, or
    // removing, each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("pimo_prefabs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Prefabs");
    Write("Badge", R"({"name":"Badge","size":[40,40],"children":[{"name":"BadgeText","pos":[0,1]}]})");
    Write("Panel", R"({"name":"Panel","size":[300,200],"children":[
      {"name":"PanelTitle","pos":[0,80],"size":[200,40]},
      {"name":"PanelBadge","prefab":"Badge","pos":[120,80]}]})");
    // Loading this prefab asks for itself again without end, so the loader has to stop at a depth
    // limit and report it.
    Write("Loop", R"({"name":"Loop","children":[{"name":"Again","prefab":"Loop"}]})");
    Resources::SetRoot(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a scene reads it. It does not create folders, which is why SetUp makes Prefabs first.
    std::ofstream(dir_ / "Prefabs" / (name + ".json")) << json;
  }
  std::filesystem::path dir_;
};

TEST_F(PrefabFixture, AnInstanceOverridesWidgetsInsideByNameEvenInsideNestedPrefabs) {
  // BadgeText belongs to Badge, which Panel pulls in through PanelBadge, so its override has to
  // reach through two prefabs. PanelBadge takes values from three places: the size 40,40 comes
  // from Badge, the position 120,80 from Panel, and the override here changes only the size to
  // 50,50.
  auto s = Load(R"({"widgets":[{"name":"Panel","prefab":"Panel","pos":[5,0],"override":{
    "PanelTitle":{"pos":[0,90]},"BadgeText":{"pos":[2,3]},"PanelBadge":{"size":[50,50]}}}]})");
  ASSERT_TRUE(s->errors.empty()) << s->errors[0];
  EXPECT_EQ(s->Find("Panel")->localPosition, Vec3(5, 0, 0));
  EXPECT_EQ(s->Find("PanelTitle")->localPosition, Vec3(0, 90, 0));
  EXPECT_TRUE(s->Find("PanelTitle")->size == Vec2(200, 40));  // the rest as the prefab has it
  EXPECT_EQ(s->Find("BadgeText")->localPosition, Vec3(2, 3, 0));
  EXPECT_TRUE(s->Find("PanelBadge")->size == Vec2(50, 50));
  EXPECT_EQ(s->Find("PanelBadge")->localPosition, Vec3(120, 80, 0));
}

// The rows are a name the prefab does not hold, an override that is not an object, an override on
// a widget with no prefab, where the field is unknown, a prefab that contains itself, and a
// missing prefab on a widget whose name is a number and is reported as '?'.
TEST_F(PrefabFixture, BadOverridesAndAPrefabInsideItselfAreErrors) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"widgets":[{"name":"P","prefab":"Panel","override":{"PanelTitel":{"pos":[0,1]}}}]})",
       "widget 'P': field 'override': no widget 'PanelTitel' in prefab 'Panel'"},
      {R"({"widgets":[{"name":"P","prefab":"Panel","override":{"PanelTitle":3}}]})",
       "field 'override.PanelTitle' must be an object"},
      {R"({"widgets":[{"name":"P","override":{"PanelTitle":{}}}]})", "widget 'P': unknown field 'override'"},
      {R"({"widgets":[{"name":"L","prefab":"Loop"}]})", "nested too deep"},
      {R"({"widgets":[{"name":5,"prefab":"Nowhere"}]})",
       "widget '?': field 'prefab': no prefab 'Nowhere'"},  // not a throw
  };
  for (const Case& c : cases) {
    auto s = Load(c.json);
    EXPECT_TRUE(HasError(*s, c.expect)) << c.json << "\n" << (s->errors.empty() ? "no errors" : s->errors[0]);
  }
}

}  // namespace
