#include "App/ScriptDriver.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "App/Application.h"
#include "App/GameBridge.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"

using nlohmann::json;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 60 * 60;  // an hour of game time per command at most

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json Error(const std::string& msg) { return json{{"error", msg}}; }

bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == 0 && errno == 0;
}
}  // namespace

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

void ScriptDriver::Frames(long n) {
  n = std::clamp(n, 0L, kMaxFrames);
  for (long i = 0; i < n; ++i) app_.Step(kFrame);
}

json ScriptDriver::Execute(const std::string& rawLine, bool& quit) {
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream ss(line);
  std::string cmd;
  ss >> cmd;
  std::string rest;
  std::getline(ss, rest);
  if (auto p = rest.find_first_not_of(' '); p != std::string::npos) rest = rest.substr(p);
  else rest.clear();
  auto& sm = SceneManager::Get();

  if (cmd == "crash-after-writes") {
    // Crash tests: die by SIGKILL right after the n-th file write from now.
    long long n = 0;
    if (!ParseInt(rest, n) || n < 0 || n > 1000000) return Error("crash-after-writes needs a count");
    DataFolder::KillAfterWrites(static_cast<int>(n));
    return json{{"crash-after-writes", n}, {"writes", DataFolder::WritesDone()}};
  }
  if (cmd == "fail-writes") {
    // Full-disk tests: the n-th file write from now and all after it fail (0: writes work again).
    long long n = 0;
    if (!ParseInt(rest, n) || n < 0 || n > 1000000) return Error("fail-writes needs a count");
    DataFolder::FailWritesFrom(static_cast<int>(n));
    return json{{"fail-writes", n}, {"writes", DataFolder::WritesDone()}};
  }
  if (cmd == "start") {
    if (!app_.StartScene(rest)) return Error("no such scene: " + rest);
    Frames(1);  // the scene's first frame: every Start has run
    return json{{"scene", sm.CurrentName()}};
  }
  if (cmd == "wait") {
    char* end = nullptr;
    double s = std::strtod(rest.c_str(), &end);
    if (rest.empty() || *end || !std::isfinite(s) || s < 0) return Error("wait needs seconds");
    // Checked before the multiplication: a huge wait must not wrap to none.
    if (s > static_cast<double>(kMaxFrames) / 60.0)
      return Error("wait: at most " + std::to_string(kMaxFrames / 60) + " seconds at a time");
    Frames(std::lround(s * 60.0));
    return json{{"time", Time::time()}};
  }
  if (cmd == "frames") {
    long long n;
    if (!ParseInt(rest, n) || n < 0) return Error("frames needs a count");
    if (n > kMaxFrames) return Error("frames: at most " + std::to_string(kMaxFrames) + " at a time");
    Frames(static_cast<long>(n));
    return json{{"time", Time::time()}};
  }
  if (cmd == "scene") return json{{"scene", sm.CurrentName()}};
  Scene* scene = sm.Current();
  if (cmd == "tap") {
    if (!scene) return Error("no scene");
    Widget* w = scene->Find(rest);
    if (!w) return Error("no widget: " + rest);
    Vec2 c = w->WorldCentre();
    Widget* hit = Input::Tap(scene, c);
    return json{{"tap", rest}, {"hit", hit ? json(hit->name) : json(nullptr)}};
  }
  if (cmd == "where") {
    // Where a widget's centre is on the window, as fractions of its width and
    // height from the top left: what a real touch needs (the web tests).
    if (!scene) return Error("no scene");
    Widget* w = scene->Find(rest);
    if (!w) return Error("no widget: " + rest);
    Vec2 c = w->WorldCentre();
    Vec2 canvas = app_.GetRenderer().Canvas();
    return json{{"where", rest},
                {"x", (c.x + canvas.x * 0.5f) / canvas.x},
                {"y", (canvas.y * 0.5f - c.y) / canvas.y},
                {"active", w->ActiveInHierarchy()}};
  }
  if (cmd == "hold") {
    // A long press: down on the widget's centre, 0.7 s of frames, up.
    if (!scene) return Error("no scene");
    Widget* w = scene->Find(rest);
    if (!w) return Error("no widget: " + rest);
    Vec2 c = w->WorldCentre();
    Widget* hit = Input::HitTest(scene, c);
    json hitName = hit ? json(hit->name) : json(nullptr);  // the scene may change while held
    Input::PointerDown(scene, c);
    Frames(42);
    Input::PointerUp(SceneManager::Get().Current(), c);
    return json{{"hold", rest}, {"hit", hitName}};
  }
  if (cmd == "key") {
    if (rest == "back") Input::PressBack();
    else if (rest.empty()) return Error("key needs 'back' or text");
    else Input::TypeText(rest == "backspace" ? "\b" : rest == "enter" ? "\n" : rest == "space" ? " " : rest);
    Frames(1);
    return json{{"key", rest}};
  }
  if (cmd == "get") {
    if (!scene) return Error("no scene");
    Widget* w = scene->Find(rest);
    if (!w) return Error("no widget: " + rest);
    return Describe(w);
  }
  if (cmd == "prefs") {
    json all = json::object();
    for (auto& [k, v] : app_.Store().All()) all[k] = v;
    return json{{"prefs", all}};
  }
  if (cmd == "pref") {
    if (rest.empty()) return Error("pref needs a key");
    auto& st = app_.Store();
    return json{{"key", rest}, {"value", st.HasKey(rest) ? json(st.GetInt(rest, 0)) : json(nullptr)}};
  }
  if (cmd == "setpref") {
    std::istringstream a(rest);
    std::string key, val;
    a >> key >> val;
    long long v;
    if (key.empty() || !ParseInt(val, v) || v < INT32_MIN || v > INT32_MAX) return Error("setpref needs KEY and a 32-bit integer");
    app_.Store().SetInt(key, static_cast<int32_t>(v));
    app_.Store().Save();
    json all = json::object();
    for (auto& [k, x] : app_.Store().All()) all[k] = x;
    return json{{"prefs", all}};
  }
  if (cmd == "state") {
    json s = GameBridge::State();
    json screen = json::object();
    if (scene) {
      if (Behaviour* c = scene->Controller()) {
        screen["class"] = c->ClassName();
        c->DescribeState(screen);
      }
      screen["scene"] = scene->Name();
    }
    s["Screen"] = screen;
    return s;
  }
  if (cmd == "log") return json{{"log", Log::Take()}};
  if (cmd == "sounds") {
    json list = json::array();
    for (auto& p : Audio::TakePlayed()) list.push_back({{"player", p.player}, {"clip", p.clip}});
    return json{{"sounds", list}};
  }
  if (cmd == "shot") {
    if (rest.empty()) return Error("shot needs a file");
    if (!app_.GetRenderer().SavePNG(scene, rest)) return Error("could not write " + rest);
    return json{{"shot", rest}};
  }
  if (cmd == "resize") {
    int w = 0, h = 0;
    if (std::sscanf(rest.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
      return Error("resize needs WxH");
    app_.SetFrameSize(w, h);
    return json{{"size", {w, h}}};
  }
  if (cmd == "errors") {
    return json{{"errors", scene ? json(scene->errors) : json::array()}};
  }
  if (cmd == "quit") {
    app_.SaveAll();
    quit = true;
    return json{{"quit", true}};
  }
  if (cmd.empty() || cmd[0] == '#') return json();
  return Error("unknown command: " + cmd);
}

int ScriptDriver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool quit = false;
  while (!quit && std::getline(in, line)) {
    json answer = Execute(line, quit);
    if (answer.is_null()) continue;
    out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out.flush();
  }
  if (!quit) app_.SaveAll();
  return 0;
}

int ScriptDriver::Run(const std::string& script) {
  if (script == "-") return Run(std::cin, std::cout);
  std::ifstream f(script);
  if (!f) {
    std::cerr << "cannot read script " << script << "\n";
    return 2;
  }
  return Run(f, std::cout);
}
