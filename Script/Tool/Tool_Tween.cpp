/*
 * Animates one widget's position, rotation, scale and colour from its scene settings, and lets
 * code start single runs by hand. Configure fills the settings; Awake then records the widget's
 * original values and applies the chosen start values, so it must run before anything that uses
 * those originals. Start launches the flagged channels, at once or after DelayTime, and _Reset
 * does the same again from the start values. Position and rotation share RunEnds for the plain
 * end-to-end styles, while scale and colour have their own paths, whose runs report to PassedEnd.
 * Tweens carry a channel name such as "Scale" or "Color", by which a later call can stop them.
 */
#include "Script/Tool/Tool_Tween.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

REGISTER_BEHAVIOUR(Tool_Tween)

namespace {

// Settings records are nested objects in the scene entry; unknown fields are
// scene errors like everywhere else.
const std::initializer_list<const char*> kStyles = {"Addition", "To", "Form", "FormTo", "Shake", "By", "SlowShake"};

// The fields every record has.
void ReadTiming(Config& r, Tool_Tween::TweenTiming& d) {
  d.Time = r.Float("Time", d.Time);
  // kStyles lists its names in the order of Style's values (By is at index 5 and equals 5); a new
  // style must be added to both in the same place.
  d.Mode = r.Enum("Mode", d.Mode, kStyles);
  d.EaseType = r.Curve("EaseType", d.EaseType);
  d.Looptype = r.Loop("Looptype", d.Looptype);
}

void ReadVectors(Config& r, Tool_Tween::TweenVectors& d) {
  ReadTiming(r, d);
  d.Value = r.Vector("Value", d.Value);
  d.Form = r.Vector("Form", d.Form);
  d.To = r.Vector("To", d.To);
}

void ReadPingPong(Config& r, Tool_Tween::PingPongOnce& d) {
  d.PingPongOne = r.Bool("PingPongOne", d.PingPongOne);
  d.PingPongOneCompleteColse = r.Bool("PingPongOneCompleteColse", d.PingPongOneCompleteColse);
}

// Takes the record by value so that the result of Section can be passed straight in, which a
// non-const reference would not allow.
void ReadDef(Config r, Tool_Tween::TweenSetDef& d) {
  d.islocal = r.Bool("islocal", d.islocal);
  ReadVectors(r, d);
}

// Brings an angle into one turn. fmod keeps the sign of its input, hence the correction: 450 gives
// 90, and -90 stays -90 until 360 is added, giving 270.
float Wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  return r;
}

// Leaves a tween without a loop untouched for LoopType::none. It takes a named tween, so callers
// keep theirs in a local first.
TweenRef& WithLoop(TweenRef& t, LoopType loop) {
  if (loop != LoopType::none) t.Loop(loop, -1);
  return t;
}

}  // namespace

Tool_Tween::Tool_Tween() {
  Bind("_Reset", &Tool_Tween::_Reset);
  Bind("MoveSet", &Tool_Tween::MoveSet);
  Bind("RotationSet", &Tool_Tween::RotationSet);
  // ScaleSet and ColorSet are overloaded, so a bare member pointer would be ambiguous. The lambdas
  // pick the versions without arguments and ignore the number a scene may pass.
  BindFn("ScaleSet", [this](std::optional<int>) { ScaleSet(); });
  BindFn("ColorSet", [this](std::optional<int>) { ColorSet(); });
}

void Tool_Tween::Configure(Config& c) {
  UseOnEnable = c.Bool("UseOnEnable", UseOnEnable);
  DelayTime = c.Float("DelayTime", DelayTime);
  // These name lists follow the order of the enumerators in the header and must change together
  // with them.
  RestStartValue = c.Enum("RestStartValue", RestStartValue, {"None", "OriginalValue", "TweenForm"});
  RestStartValue_Move = c.Enum("RestStartValue_Move", RestStartValue_Move, {"None", "OriginalValue", "TweenForm"});
  MyRendererMode =
      c.Enum("MyRendererMode", MyRendererMode, {"Sprite", "Mesh", "Image", "Text", "Text3D", "None", "CanvasGroup"});
  MoveFlag = c.Bool("MoveFlag", MoveFlag);
  RotationFlag = c.Bool("RotationFlag", RotationFlag);
  ScaleFlag = c.Bool("ScaleFlag", ScaleFlag);
  ColorFlag = c.Bool("ColorFlag", ColorFlag);
  // A missing section leaves the whole record at its defaults; a present one changes only the
  // fields it names, since each read passes the current value as its fallback.
  if (c.Has("MoveSetMode")) ReadDef(c.Section("MoveSetMode"), MoveSetMode);
  if (c.Has("RotationSetMode")) ReadDef(c.Section("RotationSetMode"), RotationSetMode);
  if (c.Has("ScaleSetMode")) {
    Config r = c.Section("ScaleSetMode");
    auto& s = ScaleSetMode;
    // The scale record has two bases: this call fills the ping-pong part, ReadVectors below the
    // timing and the three vectors.
    ReadPingPong(r, s);
    s.UseRatio = r.Bool("UseRatio", s.UseRatio);
    ReadVectors(r, s);
  }
  if (c.Has("ColorSetMode")) {
    Config r = c.Section("ColorSetMode");
    auto& s = ColorSetMode;
    ReadPingPong(r, s);
    // The ends of this record are colours, not vectors, so only the timing part can go through the
    // shared readers.
    ReadTiming(r, s);
    s.Form = r.ColorValue("Form", s.Form);
    s.To = r.ColorValue("To", s.To);
    s.MaterialType = r.String("MaterialType", s.MaterialType);
  }
}

// Overwrites both colour ends and stores the resolved drawable kind, so settings read earlier for
// those fields are lost.
void Tool_Tween::Reset() {
  MyRendererMode = ResolveRenderer(widget, MyRendererMode);
  Color c = MyRendererMode == RendererMode::Mesh ? Color{0.5f, 0.5f, 0.5f, 0.5f} : Color{1, 1, 1, 1};
  ColorSetMode.Form = c;
  ColorSetMode.To = c;
}

// ---------------------------------------------------------------- drawables

Tool_Tween::RendererMode Tool_Tween::ResolveRenderer(const Widget* w, RendererMode requested) {
  // Widgets carry at most an image and a text; sprite renderers, meshes and
  // 3D texts do not exist here, so those steps of each order never match.
  const bool image = w && w->image.has_value();
  // A null widget counts as having neither drawable, so it resolves to None unless None or
  // CanvasGroup was asked for, which come back unchanged.
  const bool text = w && w->text.has_value();
  // The requested kind only sets the order of preference. Sprite on a widget with just a text
  // gives Text; Text3D on a widget with both gives Text, and with just an image gives Image.
  switch (requested) {
    case RendererMode::Sprite:
    case RendererMode::Mesh:
    case RendererMode::Image:
      if (image) return RendererMode::Image;
      if (text) return RendererMode::Text;
      return RendererMode::None;
    case RendererMode::Text:
    case RendererMode::Text3D:
      if (text) return RendererMode::Text;
      if (image) return RendererMode::Image;
      return RendererMode::None;
    case RendererMode::None:
    case RendererMode::CanvasGroup:
      return requested;
  }
  return RendererMode::None;
}

// Walks the branch with its own stack, this widget included, and notes each drawable's opacity as
// it is now. Call it before any fade, or the faded value would be taken for the widget's own.
// Drawables added later are not in the list, and the pointers are raw, so the listed widgets must
// stay alive while the colour channel can run.
void Tool_Tween::CaptureGroup() {
  group_.clear();
  std::vector<Widget*> stack{widget};
  while (!stack.empty()) {
    Widget* w = stack.back();
    stack.pop_back();
    if (w->image || w->text) group_.push_back({w, w->color.a});
    for (auto& ch : w->Children()) stack.push_back(ch.get());
  }
}

// A group has no colour of its own, so it reads as white with the group's opacity. None reads as a
// fixed grey, whatever the widget shows.
Color Tool_Tween::ReadColor() const {
  switch (MyRendererMode) {
    case RendererMode::CanvasGroup:
      return {1, 1, 1, groupAlpha_};
    case RendererMode::None:
      return {0.5f, 0.5f, 0.5f, 0.5f};
    default:
      return widget->color;
  }
}

void Tool_Tween::ColorValueSet(Color c) {
  switch (MyRendererMode) {
    case RendererMode::CanvasGroup:
      // The group's opacity multiplies every drawable below, like a fade of the whole branch.
      groupAlpha_ = c.a;
      // Multiplies the recorded opacity, not the current one, so repeated calls do not compound:
      // own 0.8 at group 0.5 gives 0.4, and back at group 1 gives 0.8 again.
      for (auto& [w, own] : group_) w->color.a = own * groupAlpha_;
      break;
    // Nothing is drawn, but a colour tween still runs its time in this mode, so its end is still
    // reported to PassedEnd.
    case RendererMode::None:
      break;
    default:
      widget->color = c;
  }
}

// ---------------------------------------------------------------- transforms

Vec3 Tool_Tween::CurrentPos(bool local) const { return local ? widget->localPosition : widget->Position(); }

void Tool_Tween::SetPos(Vec3 p, bool local) {
  if (local)
    widget->localPosition = p;
  else
    widget->SetPosition(p);
}

Vec3 Tool_Tween::CurrentRot(bool local) const {
  Vec3 e = widget->localEuler;
  // Only z has a world value here; x and y stay local in both modes.
  if (!local) e.z = widget->WorldRotation();
  return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void Tool_Tween::SetRot(Vec3 r, bool local) {
  if (local) {
    widget->localEuler = r;
  } else {
    // What the parents add to z is the world turn less the local one. With world 50 and local 20
    // they add 30, so a world target of 90 is stored as 60 locally.
    float parent = widget->WorldRotation() - widget->localEuler.z;
    widget->localEuler = {r.x, r.y, r.z - parent};
  }
}

// With UseRatio, configured sizes are multiples of the original scale: 0.5 on an original 2 gives
// 1. OriginalScale must already be recorded.
Vec3 Tool_Tween::Ratio(Vec3 v) const {
  if (!ScaleSetMode.UseRatio) return v;
  return {v.x * OriginalScale.x, v.y * OriginalScale.y, v.z * OriginalScale.z};
}

// ---------------------------------------------------------------- lifecycle

void Tool_Tween::Awake() {
  OriginalScale = widget->localScale;
  // The kind must be settled before CaptureGroup and ReadColor, which both depend on it, and every
  // original must be taken before ApplyStartValues changes the widget.
  MyRendererMode = ResolveRenderer(widget, MyRendererMode);
  if (MyRendererMode == RendererMode::CanvasGroup) CaptureGroup();
  OriginalColor = ReadColor();
  OriginalPos = CurrentPos(MoveSetMode.islocal);
  OriginalRotate = CurrentRot(RotationSetMode.islocal);
  ApplyStartValues();
}

void Tool_Tween::OnEnable() {
  // The first enable is left to Start; without this check, UseOnEnable would launch the first run
  // twice.
  if (InitialEnable) {
    InitialEnable = false;  // the first frame starts the first run
    return;
  }
  if (UseOnEnable) _Reset();
}

void Tool_Tween::Start() {
  if (DelayTime > 0)
    StartSequence("StartSeq", StartSeq());
  else
    RunChannels();
}

// Start comes here only with a positive delay, but _Reset always does, so a restart without delay
// begins at the end of the frame instead of at once.
Seq Tool_Tween::StartSeq() {
  if (DelayTime > 0)
    co_await Wait(DelayTime);
  else
    co_await WaitEndOfFrame();
  RunChannels();
}

void Tool_Tween::_Reset() {
  // A start still waiting out its delay must go first, or it would launch the channels a second
  // time. The tweens stop before the start values are set, so that they cannot write over them.
  StopSequence("StartSeq");
  Tween::Stop(widget);
  ApplyStartValues();
  StartSequence("StartSeq", StartSeq());
}

// RestStartValue covers colour, scale and rotation, RestStartValue_Move the position alone. None
// leaves the widget as it stands, and channels without their flag are never touched.
void Tool_Tween::ApplyStartValues() {
  if (RestStartValue == RestStart::TweenForm) {
    if (ColorFlag) ColorValueSet(ColorSetMode.Form);
    if (ScaleFlag) widget->localScale = Ratio(ScaleSetMode.Form);
    if (RotationFlag) SetRot(RotationSetMode.Form, RotationSetMode.islocal);
  } else if (RestStartValue == RestStart::OriginalValue) {
    if (ColorFlag) ColorValueSet(OriginalColor);
    // OriginalScale is already a real size, so unlike Form it must not pass through Ratio.
    if (ScaleFlag) widget->localScale = OriginalScale;
    if (RotationFlag) SetRot(OriginalRotate, RotationSetMode.islocal);
  }
  if (MoveFlag) {
    if (RestStartValue_Move == RestStart::TweenForm)
      SetPos(MoveSetMode.Form, MoveSetMode.islocal);
    else if (RestStartValue_Move == RestStart::OriginalValue)
      SetPos(OriginalPos, MoveSetMode.islocal);
  }
}

void Tool_Tween::RunChannels() {
  if (MoveFlag) MoveSet();
  if (RotationFlag) RotationSet();
  if (ScaleFlag) ScaleSet();
  if (ColorFlag) ColorSet();
}

// ---------------------------------------------------------------- channels

// The two channels that tween between ends the same way.
struct Tool_Tween::Channel {
  const char* name;
  TweenRef (*to)(Widget*, Vec3, float);
  TweenRef (*from)(Widget*, Vec3, float);
  // Places the widget directly; RunEnds uses it to put FormTo at its first end.
  void (Tool_Tween::*set)(Vec3, bool);
};

// Returning false means that nothing was started or changed, and the caller must handle the style
// itself.
bool Tool_Tween::RunEnds(const TweenSetDef& s, const Channel& c) {
  TweenRef t;
  switch (s.Mode) {
    case Style::To:
      t = c.to(widget, s.To, s.Time);
      break;
    case Style::Form:
      t = c.from(widget, s.Form, s.Time);
      break;
    case Style::FormTo:
      (this->*c.set)(s.Form, s.islocal);
      // This tween is given only a target, so the widget has to stand at Form before it is made.
      t = c.to(widget, s.To, s.Time);
      break;
    default:
      return false;
  }
  t.SetEase(s.EaseType).Local(s.islocal).Name(c.name);
  WithLoop(t, s.Looptype);
  return true;
}

void Tool_Tween::MoveSet() {
  static const Channel place{"Move", &Tween::MoveTo, &Tween::MoveFrom, &Tool_Tween::SetPos};
  const auto& s = MoveSetMode;
  if (RunEnds(s, place)) return;
  switch (s.Mode) {
    case Style::Addition:
    case Style::By:
      // In a loop, By always moves locally, while Addition follows islocal. With Value (10, 0, 0)
      // and Time 0.5, a new move of 10 starts every half second and the distance adds up.
      if (s.Looptype == LoopType::loop) {
        // A fresh relative move every period, for as long as the object lives.
        const bool own = s.Mode == Style::By || s.islocal;
        // The repeat works on copies, so changing MoveSetMode later does not alter a repeat
        // already running.
        const Vec3 amount = s.Value;
        const float time = s.Time;
        const Ease ease = s.EaseType;
        InvokeRepeating("MoveRepeat", 0, time, [this, own, amount, time, ease] {
          Tween::MoveAdd(widget, amount, time).SetEase(ease).Local(own).Name("Move");
        });
      } else {
        auto t = Tween::MoveBy(widget, s.Value, s.Time).SetEase(s.EaseType).Local(s.islocal).Name("Move");
        WithLoop(t, s.Looptype);
      }
      break;
    case Style::Shake: {
      auto t = Tween::ShakePosition(widget, s.Value, s.Time).Local(s.islocal).Name("Shake");
      WithLoop(t, s.Looptype);
      break;
    }
    case Style::SlowShake:
      // The centre is taken once, before the first step. Each step aims around it and not around
      // the last target, so the widget does not wander off.
      ShakeOriginaPos = CurrentPos(s.islocal);
      SlowShakeMove();
      break;
    default:
      break;
  }
}

namespace {
// Draws points in the cube from -1 to 1 until one lies in the unit sphere: (0.5, 0.5, 0.5) sums to
// 0.75 and is kept, (0.9, 0.9, 0) sums to 1.62 and is drawn again. The sphere fills about half the
// cube, so few tries are needed.
Vec3 InUnitSphere() {
  for (;;) {
    Vec3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}
}  // namespace

void Tool_Tween::SlowShakeMove() {
  const auto& s = MoveSetMode;
  Vec3 p = InUnitSphere();
  // Value is the largest offset on each axis: Value (10, 5, 0) with p (0.5, -0.4, 0.2) moves the
  // target by (5, -2, 0).
  Vec3 target = ShakeOriginaPos + Vec3{p.x * s.Value.x, p.y * s.Value.y, p.z * s.Value.z};
  auto t = Tween::MoveTo(widget, target, s.Time).SetEase(s.EaseType).Local(s.islocal).Name("Move");
  // Either kind of loop simply chains another random step. Looptype is looked at again on each
  // step, so setting it to none ends the chain after the current one.
  if (s.Looptype != LoopType::none) t.OnComplete([this] { SlowShakeMove(); });
}

void Tool_Tween::SlowShakeRotate(bool repeating) {
  const auto& s = RotationSetMode;
  Vec3 p = InUnitSphere();
  Vec3 target = ShakeOriginaRotate + Vec3{p.x * s.Value.x, p.y * s.Value.y, p.z * s.Value.z};
  // Repeated steps last between half and all of Time, so with Time 2 each takes 1 to 2 seconds. A
  // single step takes exactly Time.
  float time = repeating ? s.Time * Random::Range(0.5f, 1.0f) : s.Time;
  auto t = Tween::RotateTo(widget, target, time).SetEase(s.EaseType).Local(s.islocal).Name("Rotate");
  // Unlike the position's slow shake, this passes its choice on, so a later change of Looptype
  // does not end the chain.
  if (repeating) t.OnComplete([this] { SlowShakeRotate(true); });
}

void Tool_Tween::RotationSet() {
  static const Channel turn{"Rotate", &Tween::RotateTo, &Tween::RotateFrom, &Tool_Tween::SetRot};
  const auto& s = RotationSetMode;
  if (RunEnds(s, turn)) return;
  switch (s.Mode) {
    case Style::Addition:
    case Style::By: {
      // By counts whole turns; both turn about the object's own axes.
      const Vec3 degrees = s.Mode == Style::By ? s.Value * 360.0f : s.Value;
      // For By, a Value of 0.5 on z is 180 degrees. The repeat below always adds degrees, since
      // both styles share it.
      if (s.Looptype == LoopType::loop) {
        const float time = s.Time;
        const Ease ease = s.EaseType;
        InvokeRepeating("RotateRepeat", 0, time, [this, degrees, time, ease] {
          Tween::RotateAdd(widget, degrees, time).SetEase(ease).Local().Name("Rotate");
        });
      } else if (s.Mode == Style::By) {
        // RotateBy gets the raw Value, in turns; handing it the degrees computed above would
        // multiply by 360 twice.
        auto t = Tween::RotateBy(widget, s.Value, s.Time).SetEase(s.EaseType).Local().Name("Rotate");
        WithLoop(t, s.Looptype);
      } else {
        auto t = Tween::RotateAdd(widget, degrees, s.Time).SetEase(s.EaseType).Local().Name("Rotate");
        WithLoop(t, s.Looptype);
      }
      break;
    }
    case Style::Shake: {
      auto t = Tween::ShakeRotation(widget, s.Value, s.Time).Name("Shake");
      WithLoop(t, s.Looptype);
      break;
    }
    case Style::SlowShake:
      ShakeOriginaRotate = CurrentRot(s.islocal);
      SlowShakeRotate(s.Looptype != LoopType::none);
      break;
    default:
      break;
  }
}

void Tool_Tween::ScaleSet() {
  const auto& s = ScaleSetMode;
  ScaleStyle(s.Mode, s.To, s.Form, s.Time, s.Looptype, s.EaseType);
}

void Tool_Tween::ScaleSet(Style ScaleMode, Vec3 To_Scale, Vec3 Form_Scale, float ScaleTime, LoopType ScaleLooptype,
                          Ease ScaleEaseType) {
  // Two scale tweens would both write localScale, so the running one goes first.
  Tween::StopByName(widget, "Scale");
  // Here SlowShake only stops the running scale tween. The version that reads the settings plays
  // it as an ordinary Shake.
  if (ScaleMode == Style::SlowShake) return;
  ScaleStyle(ScaleMode, To_Scale, Form_Scale, ScaleTime, ScaleLooptype, ScaleEaseType);
}

// The ends, time, loop and curve come from the caller, but Value and UseRatio are always those of
// ScaleSetMode.
void Tool_Tween::ScaleStyle(Style mode, Vec3 to, Vec3 form, float time, LoopType loop, Ease ease) {
  const auto& s = ScaleSetMode;
  TweenRef t;
  switch (mode) {
    case Style::Addition:
      t = Tween::ScaleAdd(widget, s.Value, time);
      break;
    case Style::By:
      t = s.UseRatio ? Tween::ScaleAdd(widget, s.Value, time) : Tween::ScaleBy(widget, s.Value, time);
      break;
    case Style::To:
      t = Tween::ScaleTo(widget, Ratio(to), time);
      break;
    case Style::Form:
      t = Tween::ScaleFrom(widget, Ratio(form), time);
      break;
    case Style::FormTo:
      widget->localScale = Ratio(form);
      t = Tween::ScaleTo(widget, Ratio(to), time);
      break;
    case Style::Shake:
    case Style::SlowShake:
      // Shakes return early because they take no curve; they still need the name, the loop and the
      // end report.
      t = Tween::ShakeScale(widget, Ratio(s.Value), time).Name("Scale");
      WithLoop(t, loop);
      t.OnPass([this] { PassedEnd(ScaleSetMode, ScaleSetMode.Looptype, ScaleCount, "Scale"); });
      return;
  }
  t.SetEase(ease).Name("Scale");
  WithLoop(t, loop);
  t.OnPass([this] { PassedEnd(ScaleSetMode, ScaleSetMode.Looptype, ScaleCount, "Scale"); });
}

void Tool_Tween::ScaleTo(bool Scale_isValue, Vec3 To_Scale, float ScaleTime) {
  ScaleTo(Scale_isValue, To_Scale, ScaleTime, ScaleSetMode.EaseType);
}

// Scale_isValue true takes To_Scale as the real size; false multiplies it by the original scale
// whatever UseRatio says, so 1.5 on an original 2 gives 3.
void Tool_Tween::ScaleTo(bool Scale_isValue, Vec3 To_Scale, float ScaleTime, Ease EaseType) {
  Tween::StopByName(widget, "Scale");
  Vec3 to = Scale_isValue
                ? To_Scale
                : Vec3{To_Scale.x * OriginalScale.x, To_Scale.y * OriginalScale.y, To_Scale.z * OriginalScale.z};
  Tween::ScaleTo(widget, to, ScaleTime).SetEase(EaseType).Name("Scale").OnPass([this] {
    PassedEnd(ScaleSetMode, ScaleSetMode.Looptype, ScaleCount, "Scale");
  });
}

// With PingPongOne, the first pass is the way there and the second the way back; then the loop is
// stopped by name, as it would otherwise go on. A run without a loop may close the widget at its
// first pass. Plain loops, and ping-pongs without PingPongOne, never close it.
void Tool_Tween::PassedEnd(const PingPongOnce& p, LoopType loop, int& count, const char* name) {
  if (p.PingPongOne && loop == LoopType::pingPong) {
    if (++count >= 2) {
      // Cleared here so that the next ping-pong counts from zero.
      count = 0;
      Tween::StopByName(widget, name);
      if (p.PingPongOneCompleteColse) widget->SetActive(false);
    }
  } else if (p.PingPongOneCompleteColse && loop == LoopType::none) {
    widget->SetActive(false);
  }
}

// Every step goes through ColorValueSet, so one tween serves a single drawable and a whole group
// alike.
void Tool_Tween::ColorTween(Color from, Color to, float time, Ease ease, LoopType loop) {
  auto t = Tween::ValueColor(widget, from, to, time, [this](Color c) { ColorValueSet(c); }).SetEase(ease).Name("Color");
  WithLoop(t, loop);
  t.OnPass([this] { PassedEnd(ColorSetMode, ColorSetMode.Looptype, ColorCount, "Color"); });
}

void Tool_Tween::ColorSet() {
  const auto& s = ColorSetMode;
  switch (s.Mode) {
    case Style::Addition:
    case Style::By:
      ColorValueSet(OriginalColor);
      // To is the target here, not an amount to add, and the run plays once whatever Looptype
      // says.
      ColorTween(ReadColor(), s.To, s.Time, s.EaseType, LoopType::none);
      break;
    case Style::To:
      // Starts from the original colour, not the current one, so each run looks the same even
      // after an earlier one changed it.
      ColorValueSet(OriginalColor);
      ColorTween(OriginalColor, s.To, s.Time, s.EaseType, s.Looptype);
      break;
    case Style::Form:
      ColorValueSet(s.Form);
      ColorTween(s.Form, OriginalColor, s.Time, s.EaseType, s.Looptype);
      break;
    case Style::FormTo:
      ColorValueSet(s.Form);
      ColorTween(s.Form, s.To, s.Time, s.EaseType, s.Looptype);
      break;
    // Colour has no shakes; these styles start nothing.
    case Style::Shake:
    case Style::SlowShake:
      break;
  }
}

void Tool_Tween::ColorSet(Style ColorMode, Color To_Color, Color Form_Color, float ColorTime, LoopType ColorLooptype,
                          Ease ColorEaseType) {
  Tween::StopByName(widget, "Color");
  // Read after the old tween has stopped. The current colour takes the place that OriginalColor
  // has in the settings version: To leaves from it and Form arrives at it.
  const Color now = ReadColor();
  switch (ColorMode) {
    case Style::To:
      ColorTween(now, To_Color, ColorTime, ColorEaseType, ColorLooptype);
      break;
    case Style::FormTo:
      ColorTween(Form_Color, To_Color, ColorTime, ColorEaseType, ColorLooptype);
      break;
    case Style::Form:
      ColorTween(Form_Color, now, ColorTime, ColorEaseType, ColorLooptype);
      break;
    case Style::Addition:
    case Style::By:
      ColorTween(now, To_Color, ColorTime, ColorEaseType, LoopType::none);
      break;
    default:
      break;
  }
}

void Tool_Tween::ColorTo(Color To_Color, float ColorTime) {
  Tween::StopByName(widget, "Color");
  ColorTween(ReadColor(), To_Color, ColorTime, Ease::linear, LoopType::none);
}

void Tool_Tween::ColorPingPongOne(Color To_Color, float ColorTime) {
  ColorPingPongOne(OriginalColor, To_Color, ColorTime);
}

// From_Color is where the run ends, not where it starts. With a time of 0.3 it goes from the
// current colour to To_Color in 0.3 seconds and on to From_Color in another 0.3.
void Tool_Tween::ColorPingPongOne(Color From_Color, Color To_Color, float ColorTime) {
  Tween::StopByName(widget, "Color");
  // Kept in members because the completion callback captures only this and needs both for the
  // second leg.
  PingPongColor = From_Color;
  PingPongTime = ColorTime;
  // Made directly and not through ColorTween, so PassedEnd is not called and neither leg can close
  // the widget.
  Tween::ValueColor(widget, ReadColor(), To_Color, ColorTime, [this](Color c) { ColorValueSet(c); })
      .Name("Color")
      .OnComplete([this] {
        Tween::ValueColor(widget, ReadColor(), PingPongColor, PingPongTime, [this](Color c) {
          ColorValueSet(c);
        }).Name("Color");
      });
}

// The parameter hides the method of the same name, so the call needs this->.
void Tool_Tween::MoveTo(Vec3 MoveTo, float MoveTime) { this->MoveTo(MoveTo, MoveTime, MoveSetMode.EaseType); }

void Tool_Tween::MoveTo(Vec3 MoveTo, float MoveTime, Ease EaseType) {
  // MoveTo is read as a local or a world position according to MoveSetMode.islocal.
  Tween::MoveTo(widget, MoveTo, MoveTime).SetEase(EaseType).Local(MoveSetMode.islocal).Name("Move");
}

void Tool_Tween::RotateTo(Vec3 To_Rotation, float RotationTime) {
  RotateTo(To_Rotation, RotationTime, RotationSetMode.EaseType);
}

void Tool_Tween::RotateTo(Vec3 To_Rotation, float RotationTime, Ease EaseType) {
  Tween::RotateTo(widget, To_Rotation, RotationTime).SetEase(EaseType).Local(RotationSetMode.islocal).Name("Rotate");
}
