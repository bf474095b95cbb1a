// A component on a widget with lifecycle callbacks in a fixed order:
// Awake, OnEnable, Start (before its first Update), Update each frame,
// OnDisable, OnDestroy. Behaviours own their timed sequences and invokes.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Flow/Seq.h"
#include "Engine/Scene/Config.h"
#include "Engine/Scene/Widget.h"

class AudioPlayer;
class Scene;
class Sprite;

// The name a declared reference is bound to: a widget's unique name in the
// scene, or with PanelPart("Box") a part below the behaviour's own widget. A
// reusable panel's parts are named "<Panel>.<Part>" in its prefab
// ("YesNo.Box") so that several panels can share one scene; a part
// reference matches the plain part name or any name ending in ".Box".
struct RefName {
  RefName(const char* n) : name(n) {}
  RefName(std::string n) : name(std::move(n)) {}
  std::string name;
  bool panelPart = false;
};
inline RefName PanelPart(std::string part) {
  RefName n(std::move(part));
  n.panelPart = true;
  return n;
}

// Whether a missing reference is an error. Optional is for a widget one
// scene has and another has not; a widget that is there without the player
// or behaviour asked for is an error either way.
enum class Need { Required, Optional };

class Behaviour {
 public:
  virtual ~Behaviour();
  Widget* widget = nullptr;
  bool enabled = true;

  // Lifecycle
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The canvas changed size (a window resize, full screen on or off): a
  // screen re-fits its layout here at once. Only behaviours that have started.
  virtual void OnCanvasChanged() {}
  // The back key (Escape, a phone's back) was pressed: called on the scene's
  // controller in that frame, just before its Update, instead of each
  // screen looking for it.
  virtual void OnBack() {}
  // Settings from the scene file (before Awake).
  virtual void Configure(Config&) {}
  // Plain fields for the script driver's `state` command.
  virtual void DescribeState(nlohmann::json&) const {}
  virtual std::string ClassName() const { return "Behaviour"; }
  // True for the behaviour that runs its scene (Scene::Controller): the
  // driver reports its state, panels fall back on its handlers.
  virtual bool IsController() const { return false; }

  // Timed sequences. Start runs the sequence at once until its first wait.
  void StartSequence(const std::string& name, Seq seq);
  void StartSequence(Seq seq) { StartSequence("", std::move(seq)); }
  void StopSequence(const std::string& name);
  void StopAllSequences();
  bool IsRunning(const std::string& name) const;

  // Delayed and repeated calls, keyed by name.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Tap handlers by name, for scene files' button bindings.
  template <typename T>
  void Bind(const std::string& name, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    handlers_[name] = [self, fn](std::optional<int>) { (self->*fn)(); };
  }
  template <typename T>
  void Bind(const std::string& name, void (T::*fn)(int)) {
    T* self = static_cast<T*>(this);
    handlers_[name] = [self, fn](std::optional<int> a) { (self->*fn)(a.value_or(0)); };
  }
  void BindFn(const std::string& name, std::function<void(std::optional<int>)> fn) { handlers_[name] = std::move(fn); }
  bool HasHandler(const std::string& name) const { return handlers_.count(name) > 0; }
  bool CallHandler(const std::string& name, std::optional<int> arg);

  // Widgets of the running scene by unique name. A missing name is recorded
  // as a scene error (the scene's test fails) and returns nullptr.
  Widget* Find(const std::string& name);
  Widget* FindOptional(const std::string& name);
  // The audio player of the named widget; a missing widget or one without a
  // player is a scene error, as a missing widget is.
  AudioPlayer* FindPlayer(const std::string& name);
  template <typename T>
  T* FindBehaviour(const std::string& name) {
    return Lookup<T>(RefName(name), Need::Required);
  }
  // The first descendant of this behaviour's widget (breadth first) named
  // `part` or ending in "." + part; nullptr when there is none.
  Widget* FindPart(const std::string& part) const;
  Scene* GetScene() const;
  // A setting keyed by screen class, for the class this scene was fitted to.
  template <typename T>
  const T& ForScreen(const ByClass<T>& setting) const {
    return setting.For(ScreenClassName(), ScreenOverlays());
  }
  const std::string& ScreenClassName() const;
  const std::vector<std::string>& ScreenOverlays() const;

  // What Ref and Refs below do: the widget `n` names, its audio player, or
  // its behaviour of type T. A required one that is missing is a scene error
  // naming the behaviour and the widget.
  template <typename T>
  T* Lookup(const RefName& n, Need need) {
    if constexpr (std::is_same_v<T, Widget>) {
      return LookupWidget(n, need);
    } else if constexpr (std::is_same_v<T, AudioPlayer>) {
      return LookupPlayer(n, need);
    } else {
      Widget* w = LookupWidget(n, need);
      T* t = w ? w->Get<T>() : nullptr;
      if (w && !t) ReportMissing(n, " (behaviour)");  // there but not what it should be: an error even when optional
      return t;
    }
  }

  // Declared references (Ref, Refs below) are found when the scene starts,
  // for every behaviour whether its widget is shown or not, and for one
  // added later before its Awake; false when a required one was missing
  // (each one is a scene error).
  bool AllFound() const { return allFound_; }
  void Declare(std::function<bool()> find) { declared_.push_back(std::move(find)); }

  // Where it is in its lifecycle: Awake has run; Start has run.
  bool IsAwake() const { return awoken; }
  bool HasStarted() const { return started; }

 private:
  // The scene runs the lifecycle; a widget tells its behaviours when it is
  // shown or hidden.
  friend class Scene;
  friend class Widget;
  void ResolveDeclared();
  void RunSchedule(bool endOfFrame);
  bool resolved = false;
  bool started = false;
  bool awoken = false;

  Widget* LookupWidget(const RefName& n, Need need);
  AudioPlayer* LookupPlayer(const RefName& n, Need need);
  void ReportMissing(const RefName& n, const std::string& what);
  struct Running {
    std::string name;
    Seq seq;
    long id = 0;
    bool cancelled = false;
    int executing = 0;  // resumed and not yet back: never destroyed, only marked
  };
  void ResumeRunning(Running* r);
  void Cancel(Running* r);
  void Compact();
  struct Invocation {
    std::string name;
    double at;
    float period;  // < 0: once
    std::function<void()> fn;
    long id;
  };
  std::vector<std::unique_ptr<Running>> sequences_;
  std::vector<Invocation> invokes_;
  std::map<std::string, std::function<void(std::optional<int>)>> handlers_;
  long nextId_ = 1;
  bool stepping_ = false;
  std::vector<std::function<bool()>> declared_;
  bool allFound_ = true;
};

// A widget a behaviour uses, declared as a member bound to its name in the
// scene and found before Awake: `Ref<> Title{this, "Title"};`; with a type,
// the behaviour of that type on the widget (`Ref<UI_Money> MoneyUI{...}`) or
// its audio player (`Ref<AudioPlayer> SE_AudioPlayer{...}`); a panel's own
// parts with PanelPart (`Ref<> Box{this, PanelPart("Box")}`). It reads as the
// pointer it holds.
template <typename T = Widget>
class Ref {
 public:
  Ref(Behaviour* owner, RefName name, Need need = Need::Required) : name_(std::move(name)), need_(need) {
    owner->Declare([this, owner] {
      p_ = owner->template Lookup<T>(name_, need_);
      return p_ != nullptr || need_ == Need::Optional;
    });
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  // A scene setting may name another widget, or make one required (before
  // the scene starts).
  void Rename(std::string name) { name_.name = std::move(name); }
  void Require() { need_ = Need::Required; }
  const std::string& Name() const { return name_.name; }
  T* get() const { return p_; }
  operator T*() const { return p_; }
  T* operator->() const { return p_; }

 private:
  RefName name_;
  Need need_;
  T* p_ = nullptr;
};

// A reference to a widget that some scenes have and others not: nullptr
// there, and no error.
template <typename T = Widget>
class OptionalRef : public Ref<T> {
 public:
  OptionalRef(Behaviour* owner, RefName name) : Ref<T>(owner, std::move(name), Need::Optional) {}
};

// An array of widgets named with the field name and their index from 0:
// `Refs<4> AnswerBtn{this, "AnswerBtn"}` finds AnswerBtn0..AnswerBtn3 (names
// the game numbers from 1 say so: `Refs<4> Answer{this, "Answer", 1}`), or
// named one by one where the names follow no count:
// `Refs<3> Q_Areas{this, {"Q_Area", "Q_Area2", "Q_Area3"}}`.
template <size_t N, typename T = Widget>
class Refs {
 public:
  Refs(Behaviour* owner, const RefName& prefix, size_t first = 0, Need need = Need::Required) {
    std::array<RefName, N> names = Numbered(prefix, first, std::make_index_sequence<N>());
    DeclareAll(owner, std::move(names), need);
  }
  Refs(Behaviour* owner, std::array<RefName, N> names, Need need = Need::Required) {
    DeclareAll(owner, std::move(names), need);
  }
  Refs(const Refs&) = delete;
  Refs& operator=(const Refs&) = delete;
  T* operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  static constexpr size_t size() { return N; }
  std::vector<T*> Vector() const { return {items_.begin(), items_.end()}; }

 private:
  template <size_t... I>
  static std::array<RefName, N> Numbered(const RefName& prefix, size_t first, std::index_sequence<I...>) {
    auto at = [&](size_t i) {
      RefName n = prefix;
      n.name += std::to_string(first + i);
      return n;
    };
    return {at(I)...};
  }
  void DeclareAll(Behaviour* owner, std::array<RefName, N> names, Need need) {
    owner->Declare([this, owner, names = std::move(names), need] {
      bool all = true;
      for (size_t i = 0; i < N; ++i) {
        items_[i] = owner->template Lookup<T>(names[i], need);
        all = all && (items_[i] || need == Need::Optional);
      }
      return all;
    });
  }
  std::array<T*, N> items_{};
};

// Behaviour types by name, for scene files.
class BehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  static void Register(const std::string& type, Factory f);
  static std::unique_ptr<Behaviour> Create(const std::string& type);
  static bool Known(const std::string& type);
};

// In the class body: BEHAVIOUR_CLASS; in its .cpp: REGISTER_BEHAVIOUR(Spinner).
#define BEHAVIOUR_CLASS std::string ClassName() const override

// Put in one .cpp per behaviour: REGISTER_BEHAVIOUR(Spinner)
#define REGISTER_BEHAVIOUR(T)                                                            \
  namespace {                                                                            \
  const bool registered_##T = [] {                                                       \
    BehaviourRegistry::Register(#T, [] { return std::unique_ptr<Behaviour>(new T()); }); \
    return true;                                                                         \
  }();                                                                                   \
  }                                                                                      \
  std::string T::ClassName() const { return #T; }
