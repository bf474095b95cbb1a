// A scene: one widget tree built from a scene file, with its behaviours.
// Only one scene runs at a time; SceneManager switches at the end of a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Scene/ScreenClass.h"
#include "Engine/Scene/Widget.h"

class Behaviour;
class TweenRunner;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& Name() const { return name_; }
  Widget* Root() { return root_.get(); }
  // The tweens of this scene's widgets; they end with the scene.
  TweenRunner& Tweens() { return *tweens_; }

  // Unique names: every named widget is reachable by its name.
  Widget* Find(const std::string& name) const;
  void Register(Widget* w);
  void TreeChanged() { ++treeVersion_; }
  void Unregister(Widget* w);

  // Errors found while loading or starting (missing widgets, unknown
  // fields, bad handlers). The scene tests assert that this stays empty.
  std::vector<std::string> errors;
  void Error(const std::string& message);

  // Lifecycle, driven by SceneManager.
  void AwakeAll();
  void UpdateAll();
  void EndOfFrameAll();
  void RunSchedulesAll();  // every awake behaviour's due sequences and invokes
  void DestroyAll();
  // A widget the game makes while the scene runs, under `parent` (the root
  // when null): its behaviours wake at once, as if it had been in the file.
  Widget* AddWidget(std::unique_ptr<Widget> w, Widget* parent = nullptr);

  // Canvas size in units (height 720, width by the window's aspect).
  Vec2 canvas{1280, 720};
  // A new size: parent-sized rectangles follow, and once the scene has been
  // fitted (just before its first Start), its screen class is fitted again
  // from the scene's own values before behaviours hear OnCanvasChanged.
  void SetCanvas(Vec2 c);
  // The screen's safe area: widgets anchored to the screen's edges keep
  // these insets from them (art marked `bleed` does not). A change is heard
  // as a canvas change.
  Insets insets;
  void SetInsets(Insets in);
  Rect SafeArea() const;  // the canvas less the insets, in world units

  // Screen classes: the scene file's own table, if it has one (else the
  // game's, SceneManager::screenClasses), and whether anything in the scene
  // depends on the class (only such a scene measures and logs it).
  std::optional<ScreenClassTable> ownClasses;
  bool usesScreenClass = false;
  const ScreenClassTable& Classes() const;
  // The class of the last fit; empty before the first one.
  const std::string& ScreenClassName() const { return screenClass_; }
  // The overlay classes of the last fit (the game's phone), in their order.
  const std::vector<std::string>& ScreenOverlays() const { return overlays_; }
  // The least a button's touch area measures each way on this screen, in
  // canvas units (Input::kMinTouch until the game says more).
  float MinTouch() const { return minTouch_; }

  // Every behaviour in tree order (the driver's `state`).
  std::vector<Behaviour*> AllBehaviours() const;
  Behaviour* Controller() const;  // the first behaviour that says it is the controller

 private:
  friend class Widget;  // a widget shown or given a behaviour starts what it now has
  // Awake and OnEnable for the active behaviours not yet awake.
  void StartPending();

  std::string name_;
  // Outlives the tree: widgets tell it when they go. Held by pointer so that
  // the scene's header does not need the tweens' (they use widgets).
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Widget> root_;
  std::map<std::string, Widget*> byName_;
  bool destroyed_ = false;
  // The behaviours in tree order, every one and the active ones, listed
  // again only after the tree changed (a widget added, gone, moved, shown or
  // hidden, a behaviour added): walking the tree for them three times a
  // frame was most of a frame's engine work. A walk goes through the list as
  // it was when the walk began; a change during it is listed for the next.
  struct Listing {
    std::vector<Behaviour*> list;
    uint64_t version = 0;
    bool valid = false;
  };
  const std::vector<Behaviour*>& Listed(Listing& l, bool activeOnly);
  uint64_t treeVersion_ = 0;
  Listing all_, active_;
  bool fitted_ = false;
  // A scene with errors shows them above everything once it has started,
  // rather than a screen left black under its opening fade.
  Widget* errorPanel_ = nullptr;
  size_t errorsShown_ = 0;
  void ShowErrors();
  std::string screenClass_;
  std::vector<std::string> overlays_;
  float minTouch_;
  void Fit();
};

// Reads a scene file (JSON) into a Scene. Errors name the file, the widget
// and the field; they are collected in scene->errors and logged.
class SceneLoader {
 public:
  static std::unique_ptr<Scene> Load(const std::string& sceneName);
  static std::unique_ptr<Scene> FromJson(const std::string& sceneName, const std::string& text);
};

// A scene file built a few widgets at a time, for the next screen while the
// one before it is still fading out: on a slow phone building a big scene
// at once takes several frames' time. What it hands over is what
// SceneLoader::Load would have made.
class SceneBuild {
 public:
  explicit SceneBuild(const std::string& sceneName);
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;
  const std::string& Name() const;
  bool Done() const;
  // Builds on for about `seconds` (at least one widget); true once whole.
  bool Step(double seconds);
  // The scene, finished first if need be; nullptr for an unknown scene.
  std::unique_ptr<Scene> Take();

  struct State;

 private:
  std::string name_;
  std::unique_ptr<State> s_;
};

class SceneManager {
 public:
  static SceneManager& Get();
  // The same scene change, at the end of the current frame (what the game
  // asks for) or at once (start-up and tests; false for an unknown scene).
  void LoadScene(const std::string& name);
  bool LoadSceneNow(const std::string& name);
  Scene* Current() { return current_.get(); }
  const std::string& CurrentName() const;
  bool Pending() const { return !pending_.empty(); }
  // Runs one frame's logic: Update, sequences, tweens, end of frame, then a pending switch.
  void Frame();
  void SetCanvas(Vec2 c);
  Vec2 Canvas() const { return canvas_; }
  void SetInsets(Insets in);
  Insets GetInsets() const { return insets_; }
  // The game's screen classes (none until the game gives them).
  ScreenClasses screenClasses;
  void Shutdown();
  // Called after a scene switch (the shell clears caches, etc).
  std::function<void(const std::string&)> onSceneLoaded;
  // The scene the game opens next, as soon as it is known (a screen starting
  // to fade out): built a few milliseconds a frame from then on, once its
  // content is in, so that the change itself has little left to do. It
  // waits through one routing screen on the way (the title leads to the map
  // through "Scene_Empty"); any other scene change drops it.
  void BuildAhead(const std::string& name);
  const std::string& Ahead() const { return aheadName_; }

 private:
  static constexpr double kAheadSlice = 0.004;  // seconds a frame
  std::unique_ptr<Scene> current_;
  std::unique_ptr<SceneBuild> ahead_;
  std::string aheadName_;
  int aheadPassed_ = 0;  // scene changes since it was asked for
  // ContentStream::Arrivals when the scene last put in what had arrived
  // (-1: a new scene, which looks at its first frame).
  int arrivalsSeen_ = -1;
  std::string pending_;
  Vec2 canvas_{1280, 720};
  Insets insets_;
};
