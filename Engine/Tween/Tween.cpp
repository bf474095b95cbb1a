// The tween runner: one flat vector of tween records, stepped in order.
//
// Callbacks run while the runner walks that vector, and they may start, stop
// or destroy anything. So while stepping (or compacting) nothing is ever
// removed and nothing is appended to the vector being walked: stopped tweens
// are only marked dead, new ones wait in `incoming` until the walk is over,
// and the dead are swept out afterwards. In a steady frame nothing allocates.
#include "Engine/Tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Core/Services.h"
#include "Engine/Scene/Widget.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// A pass this close to its end has ended: float frame times add up to a hair
// under the period, and a loop must not slip a frame because of it.
constexpr double kEpsilon = 1e-5;

// Four floats carry every channel: xyz of a vector, rgba of a colour, x alone
// for alpha and plain values.
struct V4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const V4&) const = default;
};
V4 Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
V4 Of(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec3 AsVec(V4 v) { return {v.x, v.y, v.z}; }
Color AsColor(V4 v) { return {v.x, v.y, v.z, v.w}; }
V4 operator+(V4 a, V4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
V4 operator-(V4 a, V4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
V4 Times(V4 a, V4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
V4 Scaled(V4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

float Mix1(float a, float b, float c) {
  if (c == 0.0f) return a;
  if (c == 1.0f) return b;
  return a + (b - a) * c;
}
V4 Mix(V4 a, V4 b, float c) { return {Mix1(a.x, b.x, c), Mix1(a.y, b.y, c), Mix1(a.z, b.z, c), Mix1(a.w, b.w, c)}; }

// The same angle as `target`, moved by whole turns to lie within half a turn of `ref`.
float Near(float target, float ref) {
  float d = target - ref;
  if (d >= -180.0f && d <= 180.0f) return target;
  return target - 360.0f * std::round(d / 360.0f);
}

V4 Turned(V4 v, float degrees) {
  if (degrees == 0.0f) return v;
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z, v.w};
}

enum class Channel : unsigned char { Position, Rotation, Scale, Colour, Alpha, Float, ColourValue, VecValue };
enum class Mode : unsigned char { To, From, By, Add, Shake, Punch, Value };

bool OnWidget(Channel c) { return c != Channel::Float && c != Channel::ColourValue && c != Channel::VecValue; }

}  // namespace

struct TweenRunner::Record {
  long id = 0;
  Widget* w = nullptr;
  TweenKind kind = TweenKind::Move;
  Channel ch = Channel::Position;
  Mode mode = Mode::To;
  Ease ease = Ease::easeOutExpo;
  LoopType loop = LoopType::none;
  bool local = false, realtime = false, started = false, dead = false, wrote = false;
  int passes = 1;  // negative: for ever
  int passesDone = 0;
  float duration = 0;
  float delay = 0;
  double clock = 0;   // seconds into the delay, then into the current pass
  V4 given;           // the to / from / amount / factor the tween was made with
  V4 from, to;        // endpoints once started; for Add, `to` is the whole offset
  V4 capLocal, capWorld;  // From: where the widget was when the tween was made
  V4 base, written;   // offset forms: the value without our offset, and what we last left
  std::string name;
  std::function<void()> onComplete, onPass;
  std::function<void(float)> onUpdate, floatFn;
  std::function<void(Color)> colourFn;
  std::function<void(Vec3)> vecFn;
};

struct TweenRunner::State {
  std::vector<Record> records;
  std::vector<Record> incoming;  // made while the runner was busy
  long nextId = 1;
  bool stepping = false;
  bool compacting = false;
  bool anyDead = false;
};

namespace {
using Rec = TweenRunner::Record;
using State = TweenRunner::State;

Rec* Find(State& s, long id) {
  if (id <= 0) return nullptr;
  for (auto it = s.records.rbegin(); it != s.records.rend(); ++it)
    if (it->id == id) return &*it;
  for (Rec& r : s.incoming)
    if (r.id == id) return &r;
  return nullptr;
}

float ParentRotation(const Widget* w) { return w->Parent() ? w->Parent()->WorldRotation() : 0.0f; }

V4 Read(const Rec& r, bool local) {
  Widget* w = r.w;
  switch (r.ch) {
    case Channel::Position: return local ? Of(w->localPosition) : Of(w->Position());
    case Channel::Rotation:
      if (local) return Of(w->localEuler);
      return {w->localEuler.x, w->localEuler.y, ParentRotation(w) + w->localEuler.z, 0};
    case Channel::Scale: return Of(w->localScale);
    case Channel::Colour: return Of(w->color);
    case Channel::Alpha: return {w->color.a, 0, 0, 0};
    default: return r.from;
  }
}

// May run user code (the value forms): check r.dead afterwards.
void Write(Rec& r, bool local, V4 v) {
  Widget* w = r.w;
  switch (r.ch) {
    case Channel::Position:
      if (local) w->localPosition = AsVec(v);
      else w->SetPosition(AsVec(v));
      break;
    case Channel::Rotation:
      w->localEuler = {v.x, v.y, local ? v.z : v.z - ParentRotation(w)};
      break;
    case Channel::Scale: w->localScale = AsVec(v); break;
    case Channel::Colour: w->color = AsColor(v); break;
    case Channel::Alpha: w->color.a = v.x; break;
    case Channel::Float:
      if (r.floatFn) r.floatFn(v.x);
      break;
    case Channel::ColourValue:
      if (r.colourFn) r.colourFn(AsColor(v));
      break;
    case Channel::VecValue:
      if (r.vecFn) r.vecFn(AsVec(v));
      break;
  }
}

// A world-space offset of a position, as the change of its local position.
V4 WorldDeltaToLocal(const Widget* w, V4 d) {
  const Widget* p = w->Parent();
  if (!p) return d;
  Vec2 l;
  if (!p->WorldTransform().InvertDelta({d.x, d.y}, l)) return {0, 0, d.z, 0};
  return {l.x, l.y, d.z, 0};
}

// Offsets ride on top of whatever else moves the widget: any change since our
// last write is somebody else's, and moves the base along with it. The books
// are kept in local values (a turn is the same turn in either space), so an
// offset that comes back to zero puts the widget back exactly.
void WriteOffset(Rec& r, V4 offset) {
  if (r.ch == Channel::Position && !r.local) offset = WorldDeltaToLocal(r.w, offset);
  V4 cur = Read(r, true);
  if (!r.wrote) {
    r.base = cur;
    r.wrote = true;
  } else if (!(cur == r.written)) {
    r.base = r.base + (cur - r.written);
  }
  r.written = r.base + offset;
  Write(r, true, r.written);
}

void MarkDead(State& s, Rec& r) {
  r.dead = true;
  s.anyDead = true;
}

void Compact(State& s) {
  if (s.stepping || s.compacting || !s.anyDead) return;
  // Destroying a callback may run destructors that use the runner: new
  // tweens go to `incoming` meanwhile, stops only mark.
  s.compacting = true;
  s.anyDead = false;  // before: a stop made meanwhile sets it again
  std::erase_if(s.records, [](const Rec& r) { return r.dead; });
  s.compacting = false;
  for (Rec& r : s.incoming) s.records.push_back(std::move(r));
  s.incoming.clear();
}

void Begin(State& s, Rec& r) {
  if (r.w && r.mode != Mode::Add) {
    auto replace = [&](std::vector<Rec>& v) {
      for (Rec& o : v)
        if (&o != &r && !o.dead && o.started && o.w == r.w && o.kind == r.kind && o.mode != Mode::Add) MarkDead(s, o);
    };
    replace(s.records);
    replace(s.incoming);
  }
  r.started = true;
  switch (r.mode) {
    case Mode::To:
      r.from = Read(r, r.local);
      r.to = r.given;
      if (r.ch == Channel::Rotation)
        r.to = {Near(r.to.x, r.from.x), Near(r.to.y, r.from.y), Near(r.to.z, r.from.z), 0};
      break;
    case Mode::From:
      r.from = r.given;
      r.to = r.local ? r.capLocal : r.capWorld;
      if (r.ch == Channel::Rotation)
        r.from = {Near(r.from.x, r.to.x), Near(r.from.y, r.to.y), Near(r.from.z, r.to.z), 0};
      break;
    case Mode::By:
      r.from = Read(r, r.local);
      if (r.ch == Channel::Scale) r.to = Times(r.from, r.given);
      else if (r.ch == Channel::Rotation) r.to = r.from + Scaled(r.given, 360.0f);
      else r.to = r.from + (r.local ? Turned(r.given, r.w->localEuler.z) : r.given);
      break;
    case Mode::Add:
      r.to = (r.ch == Channel::Position && r.local) ? Turned(r.given, r.w->localEuler.z) : r.given;
      break;
    case Mode::Shake:
    case Mode::Punch:
    case Mode::Value:
      break;
  }
}

float Shake1(float amount, float strength) {
  float a = std::fabs(amount) * strength;
  return a > 0.0f ? Random::Range(-a, a) : 0.0f;
}

// Puts the value of pass progress q (0..1) on the widget; returns what
// OnUpdate reports. May run user code.
float Apply(Rec& r, float q) {
  bool back = r.loop == LoopType::pingPong && (r.passesDone % 2) == 1;
  switch (r.mode) {
    case Mode::Shake: {
      float k = q >= 1.0f ? 0.0f : 1.0f - q;
      WriteOffset(r, {Shake1(r.given.x, k), Shake1(r.given.y, k), Shake1(r.given.z, k), 0});
      return q;
    }
    case Mode::Punch:
      WriteOffset(r, {Punch(r.given.x, q), Punch(r.given.y, q), Punch(r.given.z, q), 0});
      return q;
    case Mode::Add: {
      float c = EaseCurve(r.ease, back ? 1.0f - q : q);
      WriteOffset(r, c == 1.0f ? r.to : Scaled(r.to, c));
      return c;
    }
    default: {
      float c = EaseCurve(r.ease, back ? 1.0f - q : q);
      Write(r, r.local, Mix(r.from, r.to, c));
      return c;
    }
  }
}

void Finish(State& s, Rec& r) {
  MarkDead(s, r);
  std::function<void()> done = std::move(r.onComplete);
  if (done) done();
}

void Step(State& s, Rec& r, float dt) {
  if (!(dt > 0.0f)) dt = 0.0f;
  r.clock += dt;
  if (!r.started) {
    if (r.clock < r.delay - kEpsilon) return;
    double left = r.clock - r.delay;
    r.clock = left < kEpsilon ? 0.0 : left;
    Begin(s, r);
  }
  for (int guard = 0;; ++guard) {
    bool ended = r.duration <= 0.0f || r.clock >= r.duration - kEpsilon;
    if (!ended) break;
    double left = r.clock - r.duration;
    float shown = Apply(r, 1.0f);
    if (r.dead) return;
    ++r.passesDone;
    bool last = r.passes >= 0 && r.passesDone >= r.passes;
    if (last && r.onUpdate) {
      r.onUpdate(shown);
      if (r.dead) return;
    }
    if (r.onPass) {
      r.onPass();
      if (r.dead) return;
    }
    if (last) {
      Finish(s, r);
      return;
    }
    r.clock = left < kEpsilon ? 0.0 : left;
    // An endless loop of zero length would never leave this step.
    if (r.duration <= 0.0f || guard > 1000) return;
  }
  float shown = Apply(r, static_cast<float>(r.clock / r.duration));
  if (r.dead) return;
  if (r.onUpdate) r.onUpdate(shown);
}

Rec& NewRecord(State& s) {
  std::vector<Rec>& into = (s.stepping || s.compacting) ? s.incoming : s.records;
  into.emplace_back();
  Rec& r = into.back();
  r.id = s.nextId++;
  return r;
}

TweenRef Make(Widget* w, TweenKind kind, Channel ch, Mode mode, V4 given, float time) {
  if (!w && OnWidget(ch)) return TweenRef();
  TweenRunner& runner = w ? w->Tweens() : Tween::Loose();
  Rec& r = NewRecord(runner.Internals());
  r.w = w;
  r.kind = kind;
  r.ch = ch;
  r.mode = mode;
  r.given = given;
  r.duration = time > 0.0f ? time : 0.0f;  // also NaN
  if (mode == Mode::From) {
    r.capLocal = Read(r, true);
    r.capWorld = Read(r, false);
    Write(r, r.local, given);
  }
  return TweenRef(runner, r.id);
}

template <typename Pred>
void StopWhere(State& s, Pred pred) {
  for (Rec& r : s.records)
    if (!r.dead && pred(r)) MarkDead(s, r);
  for (Rec& r : s.incoming)
    if (!r.dead && pred(r)) MarkDead(s, r);
  Compact(s);
}

}  // namespace

TweenRef Tween::MoveTo(Widget* w, Vec3 to, float time) { return Make(w, TweenKind::Move, Channel::Position, Mode::To, Of(to), time); }
TweenRef Tween::MoveFrom(Widget* w, Vec3 from, float time) { return Make(w, TweenKind::Move, Channel::Position, Mode::From, Of(from), time); }
TweenRef Tween::MoveBy(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::Move, Channel::Position, Mode::By, Of(amount), time); }
TweenRef Tween::MoveAdd(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::Move, Channel::Position, Mode::Add, Of(amount), time); }

TweenRef Tween::ScaleTo(Widget* w, Vec3 to, float time) { return Make(w, TweenKind::Scale, Channel::Scale, Mode::To, Of(to), time); }
TweenRef Tween::ScaleFrom(Widget* w, Vec3 from, float time) { return Make(w, TweenKind::Scale, Channel::Scale, Mode::From, Of(from), time); }
TweenRef Tween::ScaleBy(Widget* w, Vec3 factor, float time) { return Make(w, TweenKind::Scale, Channel::Scale, Mode::By, Of(factor), time); }
TweenRef Tween::ScaleAdd(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::Scale, Channel::Scale, Mode::Add, Of(amount), time); }

TweenRef Tween::RotateTo(Widget* w, Vec3 to, float time) { return Make(w, TweenKind::Rotate, Channel::Rotation, Mode::To, Of(to), time); }
TweenRef Tween::RotateFrom(Widget* w, Vec3 from, float time) { return Make(w, TweenKind::Rotate, Channel::Rotation, Mode::From, Of(from), time); }
TweenRef Tween::RotateBy(Widget* w, Vec3 turns, float time) { return Make(w, TweenKind::Rotate, Channel::Rotation, Mode::By, Of(turns), time); }
TweenRef Tween::RotateAdd(Widget* w, Vec3 degrees, float time) { return Make(w, TweenKind::Rotate, Channel::Rotation, Mode::Add, Of(degrees), time); }

TweenRef Tween::ColorTo(Widget* w, Color to, float time) { return Make(w, TweenKind::Color, Channel::Colour, Mode::To, Of(to), time); }
TweenRef Tween::ColorFrom(Widget* w, Color from, float time) { return Make(w, TweenKind::Color, Channel::Colour, Mode::From, Of(from), time); }
TweenRef Tween::FadeTo(Widget* w, float alpha, float time) { return Make(w, TweenKind::Color, Channel::Alpha, Mode::To, {alpha, 0, 0, 0}, time); }

TweenRef Tween::Value(Widget* w, float from, float to, float time, std::function<void(float)> onUpdate) {
  TweenRef ref = Make(w, TweenKind::Value, Channel::Float, Mode::Value, {}, time);
  Rec* r = ref.Find();
  r->from = {from, 0, 0, 0};
  r->to = {to, 0, 0, 0};
  r->floatFn = std::move(onUpdate);
  return ref;
}

TweenRef Tween::ValueColor(Widget* w, Color from, Color to, float time, std::function<void(Color)> onUpdate) {
  TweenRef ref = Make(w, TweenKind::Value, Channel::ColourValue, Mode::Value, {}, time);
  Rec* r = ref.Find();
  r->from = Of(from);
  r->to = Of(to);
  r->colourFn = std::move(onUpdate);
  return ref;
}

TweenRef Tween::ValueVec(Widget* w, Vec3 from, Vec3 to, float time, std::function<void(Vec3)> onUpdate) {
  TweenRef ref = Make(w, TweenKind::Value, Channel::VecValue, Mode::Value, {}, time);
  Rec* r = ref.Find();
  r->from = Of(from);
  r->to = Of(to);
  r->vecFn = std::move(onUpdate);
  return ref;
}

TweenRef Tween::ShakePosition(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::ShakePosition, Channel::Position, Mode::Shake, Of(amount), time); }
TweenRef Tween::ShakeRotation(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::ShakeRotation, Channel::Rotation, Mode::Shake, Of(amount), time); }
TweenRef Tween::ShakeScale(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::ShakeScale, Channel::Scale, Mode::Shake, Of(amount), time); }

TweenRef Tween::PunchPosition(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::PunchPosition, Channel::Position, Mode::Punch, Of(amount), time); }
TweenRef Tween::PunchRotation(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::PunchRotation, Channel::Rotation, Mode::Punch, Of(amount), time); }
TweenRef Tween::PunchScale(Widget* w, Vec3 amount, float time) { return Make(w, TweenKind::PunchScale, Channel::Scale, Mode::Punch, Of(amount), time); }

void Tween::Stop(Widget* w) {
  if (w) w->Tweens().Stop(w);
}

void Tween::Stop(Widget* w, TweenKind kind) {
  if (!w) return;
  StopWhere(w->Tweens().Internals(), [w, kind](const Rec& r) { return r.w == w && r.kind == kind; });
}

void Tween::StopByName(Widget* w, const std::string& name) {
  if (!w) return;
  StopWhere(w->Tweens().Internals(), [w, &name](const Rec& r) { return r.w == w && r.name == name; });
}

bool Tween::IsRunning(Widget* w) { return w && w->Tweens().IsRunning(w); }

void Tween::StopByName(const std::string& name) { Loose().StopByName(name); }
void Tween::StopAll() { Loose().StopAll(); }
int Tween::Count() { return Loose().Count(); }
void Tween::Update(float dt) { Loose().Update(dt, dt); }
void Tween::Update(float dt, float unscaledDt) { Loose().Update(dt, unscaledDt); }

TweenRunner& Tween::Loose() { return *Services::Current().looseTweens; }

// ---- TweenRunner ----------------------------------------------------------

TweenRunner* NewPart(TweenRunner*) { return new TweenRunner; }
void FreePart(TweenRunner* p) { delete p; }

TweenRunner::TweenRunner() : state_(std::make_shared<State>()) {}

TweenRunner::~TweenRunner() = default;

void TweenRunner::Stop(Widget* w) {
  if (!w) return;
  StopWhere(*state_, [w](const Rec& r) { return r.w == w; });
}

void TweenRunner::StopByName(const std::string& name) {
  StopWhere(*state_, [&name](const Rec& r) { return r.name == name; });
}

void TweenRunner::StopAll() {
  StopWhere(*state_, [](const Rec&) { return true; });
}

bool TweenRunner::IsRunning(const Widget* w) const {
  for (const Rec& r : state_->records)
    if (!r.dead && r.w == w) return true;
  for (const Rec& r : state_->incoming)
    if (!r.dead && r.w == w) return true;
  return false;
}

int TweenRunner::Count() const {
  int n = 0;
  for (const Rec& r : state_->records) n += r.dead ? 0 : 1;
  for (const Rec& r : state_->incoming) n += r.dead ? 0 : 1;
  return n;
}

void TweenRunner::Update(float dt, float unscaledDt) {
  State& s = *state_;
  if (s.stepping || s.compacting) return;
  s.stepping = true;
  // Tweens made during the walk land in `incoming` and start next frame.
  const size_t n = s.records.size();
  for (size_t i = 0; i < n; ++i) {
    Rec& r = s.records[i];
    if (!r.dead) Step(s, r, r.realtime ? unscaledDt : dt);
  }
  s.stepping = false;
  for (Rec& r : s.incoming) s.records.push_back(std::move(r));
  s.incoming.clear();
  Compact(s);
}

// ---- TweenRef ---------------------------------------------------------------

TweenRef::TweenRef(TweenRunner& runner, long id) : runner_(runner.state_), id_(id) {}

TweenRunner::Record* TweenRef::Find() const {
  auto s = runner_.lock();
  return s ? ::Find(*s, id_) : nullptr;
}

TweenRef& TweenRef::SetEase(Ease e) {
  if (Rec* r = Find()) r->ease = e;
  return *this;
}

TweenRef& TweenRef::Delay(float seconds) {
  if (Rec* r = Find()) r->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenRef& TweenRef::Loop(LoopType type, int count) {
  if (Rec* r = Find()) {
    r->loop = type;
    r->passes = type == LoopType::none ? 1 : (count < 0 ? -1 : std::max(1, count));
  }
  return *this;
}

TweenRef& TweenRef::Local(bool local) {
  Rec* r = Find();
  if (!r || r->local == local) return *this;
  if (r->mode == Mode::From && !r->started && !r->dead) {
    // The jump was made in the other space: undo it, then jump again.
    Write(*r, true, r->capLocal);
    r->local = local;
    Write(*r, local, r->given);
  } else {
    r->local = local;
  }
  return *this;
}

TweenRef& TweenRef::Name(const std::string& name) {
  if (Rec* r = Find()) r->name = name;
  return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
  if (Rec* r = Find()) r->onComplete = std::move(fn);
  return *this;
}

TweenRef& TweenRef::OnPass(std::function<void()> fn) {
  if (Rec* r = Find()) r->onPass = std::move(fn);
  return *this;
}

TweenRef& TweenRef::OnUpdate(std::function<void(float)> fn) {
  if (Rec* r = Find()) r->onUpdate = std::move(fn);
  return *this;
}

TweenRef& TweenRef::Realtime(bool on) {
  if (Rec* r = Find()) r->realtime = on;
  return *this;
}

bool TweenRef::Valid() const {
  Rec* r = Find();
  return r && !r->dead;
}
