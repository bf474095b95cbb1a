/*
 * Runs the game from text commands and answers each with one line of JSON. Run reads the lines and
 * hands them to Execute, which takes the first word as the command, finds it in kCommands and
 * calls that handler with the rest of the line. Handlers look up the current scene afresh, because
 * an earlier command may have changed it. Bad input comes back as an object with an error key, and
 * the script goes on. Game time moves here only through Frames, in fixed steps. Quit sets
 * quitting_, which Execute passes back to end Run's loop.
 */
#include "App/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "App/Application.h"
#include "App/GameBridge.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"

using nlohmann::json;

namespace {
// Wait's factor of 60 and Hold's 42 frames rest on this step, so a change here must be made there
// too.
constexpr float kFrame = 1.0f / 60.0f;
// 60 * 60 * 60 is 216000 frames, which Wait turns into its limit of 3600 seconds.
constexpr long kMaxFrames = 60L * 60 * 60;  // an hour of game time per command at most

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json Error(const std::string& msg) { return json{{"error", msg}}; }

// Accepts only a string that is a decimal number to its end: "-5" passes, "5x" does not. The empty
// string needs its own test, because strtoll would stop at the terminating zero and the last check
// would pass it as 0.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so a value left by an earlier call would
  // refuse a good number.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == 0 && errno == 0;
}
}  // namespace

// Parts the widget lacks are given as null, so a script can tell a widget without text from one
// whose text is empty. w must not be null; Get checks before it calls.
json ScriptDriver::Describe(const Widget* w) {
  json j;
  j["name"] = w->name;
  j["active"] = w->ActiveInHierarchy();
  j["text"] = w->text ? json(w->text->text) : json(nullptr);
  j["sprite"] = w->image && w->image->sprite ? json(w->image->sprite->Path()) : json(nullptr);
  j["pos"] = Vec(w->Position());
  j["local"] = Vec(w->localPosition);
  j["scale"] = Vec(w->localScale);
  j["alpha"] = w->color.a;
  j["interactable"] = w->button ? json(w->button->interactable) : json(nullptr);
  j["fill"] = w->image ? json(w->image->fillAmount) : json(nullptr);
  return j;
}

// A negative count becomes no steps. The step length does not depend on how long a frame takes to
// compute, so a script sees the same game time on a slow machine as on a fast one.
void ScriptDriver::Frames(long n) {
  n = std::clamp(n, 0L, kMaxFrames);
  for (long i = 0; i < n; ++i) app_.Step(kFrame);
}

// ---- The commands, one function each ----------------------------------------

json ScriptDriver::CrashAfterWrites(const std::string& rest) {
  // Crash tests: die by SIGKILL right after the n-th file write from now.
  long long n = 0;
  // The upper bound keeps the cast to int exact.
  if (!ParseInt(rest, n) || n < 0 || n > 1000000) return Error("crash-after-writes needs a count");
  DataFolder::KillAfterWrites(static_cast<int>(n));
  return json{{"crash-after-writes", n}, {"writes", DataFolder::WritesDone()}};
}

json ScriptDriver::FailWrites(const std::string& rest) {
  // Full-disk tests: the n-th file write from now and all after it fail (0: writes work again).
  long long n = 0;
  if (!ParseInt(rest, n) || n < 0 || n > 1000000) return Error("fail-writes needs a count");
  DataFolder::FailWritesFrom(static_cast<int>(n));
  return json{{"fail-writes", n}, {"writes", DataFolder::WritesDone()}};
}

json ScriptDriver::Start(const std::string& rest) {
  if (!app_.StartScene(rest)) return Error("no such scene: " + rest);
  Frames(1);  // the scene's first frame: every Start has run
  // Read back after the frame rather than copied from rest, so the answer names the scene that is
  // current by then.
  return json{{"scene", SceneManager::Get().CurrentName()}};
}

json ScriptDriver::Wait(const std::string& rest) {
  char* end = nullptr;
  double s = std::strtod(rest.c_str(), &end);
  // strtod also reads "inf" and "nan", which isfinite refuses; *end refuses trailing text such as
  // "2s".
  if (rest.empty() || *end || !std::isfinite(s) || s < 0) return Error("wait needs seconds");
  // Checked before the multiplication: a huge wait must not wrap to none.
  if (s > static_cast<double>(kMaxFrames) / 60.0)
    return Error("wait: at most " + std::to_string(kMaxFrames / 60) + " seconds at a time");
  // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1, and 0.005 s gives none.
  Frames(std::lround(s * 60.0));
  return json{{"time", Time::time()}};
}

json ScriptDriver::FramesCommand(const std::string& rest) {
  long long n;
  if (!ParseInt(rest, n) || n < 0) return Error("frames needs a count");
  // Refused here because Frames would quietly clamp the count.
  if (n > kMaxFrames) return Error("frames: at most " + std::to_string(kMaxFrames) + " at a time");
  Frames(static_cast<long>(n));
  return json{{"time", Time::time()}};
}

json ScriptDriver::SceneCommand(const std::string&) { return json{{"scene", SceneManager::Get().CurrentName()}}; }

json ScriptDriver::Tap(const std::string& rest) {
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return Error("no scene");
  Widget* w = scene->Find(rest);
  if (!w) return Error("no widget: " + rest);
  // The tap goes to a point, not to the widget, so something lying over it may take it; hit then
  // differs from the name asked for. No frame is stepped here.
  Input::Tap(scene, w->WorldCentre());
  const Input::TapOutcome& t = Input::LastTap();
  json j{{"tap", rest}, {"hit", t.hit.empty() ? json(nullptr) : json(t.hit)}, {"handled", t.handled}};
  if (!t.handled) j["why"] = t.why;
  return j;
}

json ScriptDriver::Where(const std::string& rest) {
  // Where a widget's centre is on the window, as fractions of its width and
  // height from the top left: what a real touch needs (the web tests).
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return Error("no scene");
  Widget* w = scene->Find(rest);
  if (!w) return Error("no widget: " + rest);
  Vec2 c = w->WorldCentre();
  Vec2 canvas = app_.GetRenderer().Canvas();
  // Canvas coordinates start at the centre with y upwards, the answer at the top left with y
  // downwards. On a canvas of 1000 by 800, a centre at (250, 200) gives x 0.75 and y 0.25.
  return json{{"where", rest},
              {"x", (c.x + canvas.x * 0.5f) / canvas.x},
              {"y", (canvas.y * 0.5f - c.y) / canvas.y},
              {"active", w->ActiveInHierarchy()}};
}

namespace {
// Shown, with every parent, and not squashed or faded to nothing.
bool Seen(const Widget* w) {
  if (!w->ActiveInHierarchy()) return false;
  const Vec3 s = w->LossyScale();
  // abs lets a mirrored widget, whose scale is negative, count as shown.
  if (std::abs(s.x) < 0.05f || std::abs(s.y) < 0.05f) return false;
  // Each alpha is tested alone, not their product: a parent at 0.1 with a child at 0.2 still
  // counts as shown.
  for (const Widget* p = w; p; p = p->Parent())
    if (p->color.a < 0.05f) return false;
  return true;
}

void ListControls(const Widget* w, Vec2 canvas, json& out) {
  // An inactive widget takes its whole subtree out of the walk. One that only fails the tests
  // below still has its children visited, since a plain container can hold buttons.
  if (!w->ActiveSelf()) return;
  // A widget with both is listed once, as "tap"; a button that is not interactable but has text is
  // listed as "text".
  const bool tap = w->button && w->button->interactable;
  const bool text = w->text && !w->text->text.empty();
  if ((tap || text) && Seen(w)) {
    // A control's rectangle; a label's letters, as drawn about its centre.
    Vec2 half = w->size * 0.5f;
    if (!tap) {
      float tw = 0, th = 0;
      TextRenderer::Measure(w, tw, th);
      // Letters 80 wide in a label 200 wide give a half width of 40; text wider than its label is
      // cut to the label.
      half = {std::min(half.x, tw / 2), std::min(half.y, th / 2)};
    }
    const Vec2 c = w->WorldCentre();
    const Vec3 s = w->LossyScale();
    const float hx = half.x * std::abs(s.x), hy = half.y * std::abs(s.y);
    // Only the centre is tested, so a control partly off the canvas is listed and its box may pass
    // 0 or 1. With a canvas 1000 wide, a centre at -480 and hx 50, the left edge is -0.03.
    if (std::abs(c.x) <= canvas.x / 2 && std::abs(c.y) <= canvas.y / 2)  // not slid away
      out.push_back({{"name", w->name},
                     {"kind", tap ? "tap" : "text"},
                     {"box",
                      {(c.x - hx) / canvas.x + 0.5f, 0.5f - (c.y + hy) / canvas.y, (c.x + hx) / canvas.x + 0.5f,
                       0.5f - (c.y - hy) / canvas.y}}});
  }
  for (const auto& ch : w->Children()) ListControls(ch.get(), canvas, out);
}
}  // namespace

// Every control that takes taps and every label shown, with its box as
// fractions of the window from the top left: what a test of the screen's
// safe area looks at.
json ScriptDriver::Controls(const std::string&) {
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return Error("no scene");
  json list = json::array();
  ListControls(scene->Root(), app_.GetRenderer().Canvas(), list);
  return json{{"controls", list}};
}

json ScriptDriver::Hold(const std::string& rest) {
  // A long press: down on the widget's centre, 0.7 s of frames, up.
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return Error("no scene");
  Widget* w = scene->Find(rest);
  if (!w) return Error("no widget: " + rest);
  Vec2 c = w->WorldCentre();
  Widget* hit = Input::HitTest(scene, c);
  json hitName = hit ? json(hit->name) : json(nullptr);  // the scene may change while held
  Input::PointerDown(scene, c);
  Frames(42);
  // The scene is fetched again because the frames may have replaced it, and w with it; neither old
  // pointer may be used from here on.
  Input::PointerUp(SceneManager::Get().Current(), c);
  return json{{"hold", rest}, {"hit", hitName}};
}

json ScriptDriver::Key(const std::string& rest) {
  // Words stand for the special keys. A space needs one because Execute strips leading spaces, so
  // a bare space would arrive as an empty rest.
  if (rest == "back")
    Input::PressBack();
  else if (rest.empty())
    return Error("key needs 'back' or text");
  else
    Input::TypeText(rest == "backspace" ? "\b" : rest == "enter" ? "\n" : rest == "space" ? " " : rest);
  Frames(1);
  return json{{"key", rest}};
}

json ScriptDriver::Get(const std::string& rest) {
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return Error("no scene");
  Widget* w = scene->Find(rest);
  if (!w) return Error("no widget: " + rest);
  return Describe(w);
}

json ScriptDriver::AllPrefs(const std::string&) {
  json all = json::object();
  for (auto& [k, v] : app_.Store().All()) all[k] = v;
  return json{{"prefs", all}};
}

json ScriptDriver::Pref(const std::string& rest) {
  if (rest.empty()) return Error("pref needs a key");
  auto& st = app_.Store();
  // null marks a key that is not set, which GetInt's default would make look like a stored 0.
  return json{{"key", rest}, {"value", st.HasKey(rest) ? json(st.GetInt(rest, 0)) : json(nullptr)}};
}

json ScriptDriver::SetPref(const std::string& rest) {
  std::istringstream a(rest);
  std::string key, val;
  a >> key >> val;
  long long v;
  // Parsed as 64 bits and then checked, so 2147483648 is refused instead of being changed by the
  // cast below. v is read only after ParseInt has succeeded.
  if (key.empty() || !ParseInt(val, v) || v < INT32_MIN || v > INT32_MAX)
    return Error("setpref needs KEY and a 32-bit integer");
  app_.Store().SetInt(key, static_cast<int32_t>(v));
  app_.Store().Save();
  return AllPrefs("");
}

json ScriptDriver::State(const std::string&) {
  Scene* scene = SceneManager::Get().Current();
  json s = GameBridge::State();
  json screen = json::object();
  // Without a scene, Screen stays an empty object and the rest of the state is still answered.
  if (scene) {
    if (Behaviour* c = scene->Controller()) {
      screen["class"] = c->ClassName();
      c->DescribeState(screen);
    }
    // Set last, so it wins over a "scene" key that the controller may have written.
    screen["scene"] = scene->Name();
  }
  s["Screen"] = screen;
  return s;
}

json ScriptDriver::LogCommand(const std::string&) { return json{{"log", Log::Take()}}; }

json ScriptDriver::Sounds(const std::string&) {
  json list = json::array();
  // Taking the list empties it, so a sound is reported once. Audio records sounds only while its
  // mixer is closed.
  for (auto& p : Audio::TakePlayed()) list.push_back({{"player", p.player}, {"clip", p.clip}});
  return json{{"sounds", list}};
}

json ScriptDriver::Shot(const std::string& rest) {
  if (rest.empty()) return Error("shot needs a file");
  if (!app_.GetRenderer().SavePNG(SceneManager::Get().Current(), rest)) return Error("could not write " + rest);
  return json{{"shot", rest}};
}

// "resize WxH" in frame pixels, or "resize WxH@R": a touch screen's page of
// WxH CSS pixels at pixel ratio R (a phone turned, or another phone).
json ScriptDriver::Resize(const std::string& rest) {
  int w = 0, h = 0, used = 0;
  float r = 0;
  const bool css = rest.find('@') != std::string::npos;
  // %n stores how many characters were read and is not counted in the result, so 2 means both
  // numbers were found and used points just past them.
  if (std::sscanf(rest.c_str(), "%dx%d%n", &w, &h, &used) != 2) return Error("resize needs WxH or WxH@RATIO");
  if (css) {
    char* end = nullptr;
    const char* at = rest.c_str() + used;
    r = *at == '@' ? std::strtof(at + 1, &end) : 0;
    // If no '@' follows the size directly, end is still null and the command is refused. The range
    // test is written negated so that NaN fails it too.
    if (!end || *end || !(r >= 0.5f && r <= 8)) return Error("resize needs WxH or WxH@RATIO");
    // "390x844@3" becomes a frame of 1170 by 2532, and the limits below apply to that result.
    w = static_cast<int>(std::lround(w * r));
    h = static_cast<int>(std::lround(h * r));
  }
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return Error("resize needs WxH or WxH@RATIO");
  // Device is touched only after all checks, so a refused resize changes nothing. A plain WxH
  // leaves an earlier ratio and touch setting in place.
  if (css) {
    Device::SetPixelRatio(r);
    Device::SetTouchScreen(true);
  }
  app_.SetFrameSize(w, h);
  return json{{"size", {w, h}}};
}

// The screen's safe area, as a phone with a notch and a home bar has it:
// `insets LEFT TOP RIGHT BOTTOM` in canvas units (`insets 0 0 0 0`, the
// desktop's, takes it away).
json ScriptDriver::InsetsCommand(const std::string& rest) {
  Insets in;
  char extra = 0;
  const Vec2 c = SceneManager::Get().Canvas();
  // extra catches anything after the fourth number: the count is then 5 and the command is
  // refused.
  if (std::sscanf(rest.c_str(), "%f %f %f %f %c", &in.left, &in.top, &in.right, &in.bottom, &extra) != 4)
    return Error("insets needs LEFT TOP RIGHT BOTTOM");
  // Written as a negation so that NaN is refused as well.
  for (float v : {in.left, in.top, in.right, in.bottom})
    if (!(v >= 0)) return Error("insets are never negative");
  // Opposite sides are added: on a canvas 1000 wide, 300 and 250 are refused, while 250 and 250
  // just pass.
  if (in.left + in.right > c.x / 2 || in.top + in.bottom > c.y / 2) return Error("insets cover half the screen");
  SceneManager::Get().SetInsets(in);
  return json{{"insets", {in.left, in.top, in.right, in.bottom}}};
}

json ScriptDriver::Errors(const std::string&) {
  Scene* scene = SceneManager::Get().Current();
  return json{{"errors", scene ? json(scene->errors) : json::array()}};
}

// Saves before it raises the flag, so Run need not save again after a quit.
json ScriptDriver::Quit(const std::string&) {
  app_.SaveAll();
  quitting_ = true;
  return json{{"quit", true}};
}

// ---- The table and the dispatch ---------------------------------------------

const ScriptDriver::Command ScriptDriver::kCommands[] = {
    {"start", &ScriptDriver::Start},
    {"wait", &ScriptDriver::Wait},
    {"frames", &ScriptDriver::FramesCommand},
    {"scene", &ScriptDriver::SceneCommand},
    {"tap", &ScriptDriver::Tap},
    {"hold", &ScriptDriver::Hold},
    {"where", &ScriptDriver::Where},
    {"controls", &ScriptDriver::Controls},
    {"key", &ScriptDriver::Key},
    {"get", &ScriptDriver::Get},
    {"prefs", &ScriptDriver::AllPrefs},
    {"pref", &ScriptDriver::Pref},
    {"setpref", &ScriptDriver::SetPref},
    {"state", &ScriptDriver::State},
    {"log", &ScriptDriver::LogCommand},
    {"sounds", &ScriptDriver::Sounds},
    {"shot", &ScriptDriver::Shot},
    {"resize", &ScriptDriver::Resize},
    {"insets", &ScriptDriver::InsetsCommand},
    {"errors", &ScriptDriver::Errors},
    {"crash-after-writes", &ScriptDriver::CrashAfterWrites},
    {"fail-writes", &ScriptDriver::FailWrites},
    {"quit", &ScriptDriver::Quit},
};

json ScriptDriver::Execute(const std::string& rawLine, bool& quit) {
  std::string line = rawLine;
  // getline splits at '\n' only, so a script with Windows line ends would otherwise carry '\r'
  // into the last argument.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream ss(line);
  std::string cmd;
  ss >> cmd;
  std::string rest;
  std::getline(ss, rest);
  // Only leading spaces go; inner and trailing ones stay part of the argument, so names with
  // spaces work.
  if (auto p = rest.find_first_not_of(' '); p != std::string::npos)
    rest = rest.substr(p);
  else
    rest.clear();
  // A null answer marks a blank line or a comment, for which Run prints nothing.
  if (cmd.empty() || cmd[0] == '#') return json();
  for (const Command& c : kCommands) {
    if (cmd != c.name) continue;
    json answer = (this->*c.run)(rest);
    quit = quitting_;
    return answer;
  }
  return Error("unknown command: " + cmd);
}

int ScriptDriver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool quit = false;
  while (!quit && std::getline(in, line)) {
    json answer = Execute(line, quit);
    if (answer.is_null()) continue;
    // Text that is not valid UTF-8 would make dump throw; replace puts a substitute character
    // there instead. The indent of -1 keeps the answer on one line.
    out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // A program driving this through a pipe may wait for each answer before it sends the next
    // command.
    out.flush();
  }
  // Input that ends without a quit command still saves.
  if (!quit) app_.SaveAll();
  return 0;
}

int ScriptDriver::Run(const std::string& script) {
  if (script == "-") return Run(std::cin, std::cout);
  std::ifstream f(script);
  // The message goes to stderr, so stdout carries nothing but answers.
  if (!f) {
    std::cerr << "cannot read script " << script << "\n";
    return 2;
  }
  return Run(f, std::cout);
}
