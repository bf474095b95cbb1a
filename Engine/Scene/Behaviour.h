// A component on a widget with lifecycle callbacks in a fixed order:
// Awake, OnEnable, Start (before its first Update), Update each frame,
// OnDisable, OnDestroy. Behaviours own their timed sequences and invokes.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Flow/Seq.h"
#include "Engine/Scene/Widget.h"

class Scene;
class Sprite;

// Reads a behaviour's settings from its scene entry and reports fields it
// did not consume, so typos in scene files fail loudly.
class Config {
 public:
  explicit Config(const nlohmann::json& j, std::string where);
  bool Has(const std::string& key) const;
  int Int(const std::string& key, int def);
  float Float(const std::string& key, float def);
  bool Bool(const std::string& key, bool def);
  std::string String(const std::string& key, const std::string& def = "");
  std::vector<std::string> Strings(const std::string& key);
  // A list of sprite paths that must hold exactly `count` sprites; each
  // missing sprite and a wrong count are errors (the entry stays, null).
  std::vector<std::shared_ptr<Sprite>> Sprites(const std::string& key, size_t count);
  Vec3 Vector(const std::string& key, Vec3 def);
  Color ColorValue(const std::string& key, Color def);
  const nlohmann::json* Raw(const std::string& key);  // marks it consumed
  // Fields present but never read; each is one error line.
  std::vector<std::string> Unused() const;
  const std::string& Where() const { return where_; }
  std::vector<std::string> errors;

 private:
  nlohmann::json j_;
  std::string where_;
  std::vector<std::string> used_;
};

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
  template <typename T>
  T* FindBehaviour(const std::string& name) {
    Widget* w = Find(name);
    T* t = w ? w->Get<T>() : nullptr;
    if (w && !t) ReportMissing(name + " (behaviour)");
    return t;
  }
  Scene* GetScene() const;

  // Engine internals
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
};

// Behaviour types by name, for scene files.
class BehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  static void Register(const std::string& type, Factory f);
  static std::unique_ptr<Behaviour> Create(const std::string& type);
  static bool Known(const std::string& type);
};

// In the class body: BEHAVIOUR_CLASS; in its .cpp: REGISTER_BEHAVIOUR(Main_Game1).
#define BEHAVIOUR_CLASS std::string ClassName() const override

// Put in one .cpp per behaviour: REGISTER_BEHAVIOUR(Main_Game1)
#define REGISTER_BEHAVIOUR(T)                                                             \
  namespace {                                                                             \
  const bool registered_##T = [] {                                                        \
    BehaviourRegistry::Register(#T, [] { return std::unique_ptr<Behaviour>(new T()); }); \
    return true;                                                                          \
  }();                                                                                    \
  }                                                                                       \
  std::string T::ClassName() const { return #T; }
