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
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Flow/Seq.h"
#include "Engine/Scene/Config.h"
#include "Engine/Scene/Widget.h"

class AudioPlayer;
class Scene;
class Sprite;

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
    Widget* w = Find(name);
    T* t = w ? w->Get<T>() : nullptr;
    if (w && !t) ReportMissing(name + " (behaviour)");
    return t;
  }
  Scene* GetScene() const;
  // A setting keyed by screen class, for the class this scene was fitted to.
  template <typename T>
  const T& ForScreen(const ByClass<T>& setting) const {
    return setting.For(ScreenClassName());
  }
  const std::string& ScreenClassName() const;

  // Declared references (Ref, Refs below) are found before Awake; false
  // when any of them was missing (each one is a scene error).
  bool AllFound() const { return allFound_; }
  void Declare(std::function<bool()> find) { declared_.push_back(std::move(find)); }

  // Engine internals
  void ResolveDeclared();
  void RunSchedule(bool endOfFrame);
  bool started = false;
  bool awoken = false;

 private:
  void ReportMissing(const std::string& what);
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
// its audio player (`Ref<AudioPlayer> SE_AudioPlayer{...}`). It reads as the
// pointer it holds.
template <typename T = Widget>
class Ref {
 public:
  Ref(Behaviour* owner, std::string name) : name_(std::move(name)) {
    owner->Declare([this, owner] {
      if constexpr (std::is_same_v<T, Widget>) p_ = owner->Find(name_);
      else if constexpr (std::is_same_v<T, AudioPlayer>) p_ = owner->FindPlayer(name_);
      else p_ = owner->template FindBehaviour<T>(name_);
      return p_ != nullptr;
    });
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  // A scene setting may name another widget (before Awake).
  void Rename(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }
  T* get() const { return p_; }
  operator T*() const { return p_; }
  T* operator->() const { return p_; }

 private:
  std::string name_;
  T* p_ = nullptr;
};

// An array of widgets named with the field name and their index from 0:
// `Refs<4> AnswerBtn{this, "AnswerBtn"}` finds AnswerBtn0..AnswerBtn3 (names
// the game numbers from 1 say so: `Refs<4> Answer{this, "Answer", 1}`).
template <size_t N, typename T = Widget>
class Refs {
 public:
  Refs(Behaviour* owner, const std::string& prefix, size_t first = 0) {
    owner->Declare([this, owner, prefix, first] {
      bool all = true;
      for (size_t i = 0; i < N; ++i) {
        const std::string name = prefix + std::to_string(first + i);
        if constexpr (std::is_same_v<T, Widget>) items_[i] = owner->Find(name);
        else items_[i] = owner->template FindBehaviour<T>(name);
        all = all && items_[i];
      }
      return all;
    });
  }
  Refs(const Refs&) = delete;
  Refs& operator=(const Refs&) = delete;
  T* operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  static constexpr size_t size() { return N; }

 private:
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
#define REGISTER_BEHAVIOUR(T)                                                             \
  namespace {                                                                             \
  const bool registered_##T = [] {                                                        \
    BehaviourRegistry::Register(#T, [] { return std::unique_ptr<Behaviour>(new T()); }); \
    return true;                                                                          \
  }();                                                                                    \
  }                                                                                       \
  std::string T::ClassName() const { return #T; }
