// Scene files: JSON, one per scene in Resources/Scenes/. See the README for
// the fields. Every error names the file, the widget and the field.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <SDL.h>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"

using nlohmann::json;

namespace {

// What the readers of one scene share; it is passed by reference through the whole build. It owns
// neither the scene nor the templates, and names spans the entire scene, prefabs and repeated
// copies included. State fills the first four members by position, so their order matters.
struct Ctx {
  std::string file;
  Scene* scene;
  json* templates;
  std::set<std::string> names;
  const ScreenClassTable* classes = nullptr;
  void Err(const std::string& widget, const std::string& msg) {
    // Scene::Error puts the scene's name in front and drops repeats, so a line reads "Scene Map:
    // Scenes/Map: widget 'Play': ...".
    scene->Error(file + ": widget '" + widget + "': " + msg);
  }
};

// The keys BuildWidget accepts without complaint. A new field has to be listed here as well as
// read there. "override" is absent because ExpandPrefab takes it out together with "prefab"; on a
// widget without a prefab it is reported as unknown.
const std::set<std::string> kWidgetFields = {"name",   "active", "pos",    "scale",   "rot",        "size",
                                             "pivot",  "anchor", "bleed",  "color",   "alpha",      "blocksTaps",
                                             "image",  "text",   "button", "audio",   "behaviours", "children",
                                             "repeat", "use",    "prefab", "comment", "layout"};

bool ReadVec(const json& v, Vec3& out, bool allowScalar) { return Config::ReadVector(v, out, allowScalar); }
bool ReadColor(const json& v, Color& out) { return Config::ReadColour(v, out); }

// Takes a pair such as ["left", "top"]. x may already be set when the second word turns out wrong,
// so the results count only when this returns true.
bool ReadAnchor(const json& v, AnchorX& x, AnchorY& y) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) return false;
  const std::string ax = v[0].get<std::string>(), ay = v[1].get<std::string>();
  if (ax == "left") x = AnchorX::Left;
  else if (ax == "center") x = AnchorX::Center;
  else if (ax == "right") x = AnchorX::Right;
  else return false;
  if (ay == "bottom") y = AnchorY::Bottom;
  else if (ay == "center") y = AnchorY::Center;
  else if (ay == "top") y = AnchorY::Top;
  else return false;
  return true;
}

WidgetLayout& LayoutOf(Widget& w) {
  // Made on first need, so a widget with no classes and no parent size keeps a null layout, which
  // FitSizes and FitClass test for.
  if (!w.layout) w.layout = std::make_unique<WidgetLayout>();
  return *w.layout;
}

// "layout": {CLASS: {pos, scale, size, anchor}}: what each screen class
// changes; the scene applies it over the widget's own fields.
void ReadLayout(Ctx& ctx, Widget& w, const std::string& label, const json& v) {
  if (!v.is_object()) {
    ctx.Err(label, "field 'layout' must be an object of screen classes");
    return;
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string where = "field 'layout." + it.key() + "'";
    if (!ctx.classes || !ctx.classes->Has(it.key())) {
      ctx.Err(label, where + ": no screen class '" + it.key() + "'");
      // A wrong class or a wrong field is reported and skipped by itself; the rest of the layout
      // still counts.
      continue;
    }
    if (!it.value().is_object()) {
      ctx.Err(label, where + " must be an object");
      continue;
    }
    ClassValues values;
    for (auto f = it.value().begin(); f != it.value().end(); ++f) {
      const std::string& k = f.key();
      Vec3 vec;
      // vec starts as the widget's own position, so a component the reader leaves alone keeps the
      // widget's value. For that, BuildWidget must have read pos and scale before it calls
      // ReadLayout.
      if (k == "pos" && ReadVec(f.value(), vec = w.localPosition, false)) values.pos = vec;
      else if (k == "scale" && ReadVec(f.value(), vec = w.localScale, true)) values.scale = vec;
      else if (k == "size" && ReadVec(f.value(), vec, false)) values.size = Vec2{vec.x, vec.y};
      else if (k == "anchor") {
        AnchorX ax;
        AnchorY ay;
        // Read into locals first, so a class changes both anchors or neither.
        if (ReadAnchor(f.value(), ax, ay)) {
          values.anchorX = ax;
          values.anchorY = ay;
        } else {
          ctx.Err(label, where + ": field 'anchor' must be [left|center|right, bottom|center|top]");
        }
      } else {
        ctx.Err(label, where + ": field '" + k + "' is unknown or has the wrong type");
      }
    }
    LayoutOf(w).byClass[it.key()] = values;
    // Without this mark Scene::Fit stops after the touch area and the values stored here would
    // never be applied.
    ctx.scene->usesScreenClass = true;
  }
}

// Replaces "{i}" in every string of a subtree (names, texts, handlers) and
// turns "arg": "{i}" into the number.
void Substitute(json& j, int i) {
  // With i = 2, "Star{i}" becomes "Star2" and "Level {i+1}" becomes "Level 3". Only values are
  // changed, not keys.
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    size_t at;
    bool changed = false;
    // Each round takes one mark out and puts digits in, which cannot form a new mark, so the loop
    // ends.
    while ((at = s.find("{i}")) != std::string::npos) {
      s.replace(at, 3, std::to_string(i));
      changed = true;
    }
    while ((at = s.find("{i+1}")) != std::string::npos) {
      s.replace(at, 5, std::to_string(i + 1));
      changed = true;
    }
    if (changed) j = s;
  } else if (j.is_array()) {
    for (auto& e : j) Substitute(e, i);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      Substitute(it.value(), i);
      // By now the mark has been replaced, so the string "2" becomes the number 2 that ReadButton
      // asks for. Text that is no number makes stoi throw and stays a string, which ReadButton
      // then reports for a button.
      if (it.key() == "arg" && it.value().is_string()) {
        try {
          it.value() = std::stoi(it.value().get<std::string>());
        } catch (...) {
        }
      }
    }
  }
}

// Declared ahead because BuildOne and BuildWidget call each other down the tree. desc comes by
// value, since prefabs and templates are expanded in place. An index of -1 means the widget is not
// a repeated one.
std::unique_ptr<Widget> BuildWidget(Ctx& ctx, json desc, int index = -1);

// One entry of a widget list: a widget, or the copies of a repeated one.
void BuildOne(Ctx& ctx, Widget* parent, const json& childSpec, const std::string& where) {
  if (!childSpec.is_object()) {
    ctx.Err(where, "a child must be an object");
    return;
  }
  if (childSpec.contains("repeat")) {
    const json& rep = childSpec["repeat"];
    int count = 0, wrap = 0;
    Vec3 step, wrapStep;
    if (rep.is_number_integer()) {
      count = rep.get<int>();
    } else if (rep.is_object() && rep.contains("count") && rep["count"].is_number_integer()) {
      count = rep["count"].get<int>();
      if (rep.contains("step") && !ReadVec(rep["step"], step, false)) ctx.Err(where, "field 'repeat.step' must be [dx, dy]");
      // A grid: after every `wrap` copies the next ones start again, moved by wrapStep.
      if (rep.contains("wrap") && (!rep["wrap"].is_number_integer() || rep["wrap"].get<int>() < 1))
        ctx.Err(where, "field 'repeat.wrap' must be a count of 1 or more");
      else if (rep.contains("wrap"))
        wrap = rep["wrap"].get<int>();
      if (rep.contains("wrapStep") && !ReadVec(rep["wrapStep"], wrapStep, false))
        ctx.Err(where, "field 'repeat.wrapStep' must be [dx, dy]");
    } else {
      ctx.Err(where, "field 'repeat' must be a count or {count, step}");
      return;
    }
    // A negative count makes no copies, and one of 10000 makes 500, so a slip in a file cannot
    // flood the scene.
    count = std::clamp(count, 0, 500);
    for (int i = 0; i < count; ++i) {
      json one = childSpec;
      one.erase("repeat");
      // Done before BuildWidget so that the names of a prefab or template can hold the index too;
      // BuildWidget does it again for the fields those bring in. The whole subtree is covered, so
      // a repeat written inside this one finds "{i}" already filled with the outer number.
      Substitute(one, i);
      auto w = BuildWidget(ctx, one, i);
      if (!w) continue;
      // With wrap 4, copy 6 is 2 along and 1 across. A step of [100, 0] and a wrapStep of [0, -90]
      // then move it by (200, -90) from the position in the file. Without wrap the copies form one
      // line.
      const int along = wrap > 0 ? i % wrap : i, across = wrap > 0 ? i / wrap : 0;
      w->localPosition = w->localPosition + step * static_cast<float>(along) + wrapStep * static_cast<float>(across);
      parent->AddChild(std::move(w));
    }
  } else if (auto w = BuildWidget(ctx, childSpec)) {
    // The widget joins its parent only now, with its own subtree already built.
    parent->AddChild(std::move(w));
  }
}

void BuildInto(Ctx& ctx, Widget* parent, const json& list, const std::string& where) {
  if (!list.is_array()) {
    ctx.Err(where, "field 'children' must be a list");
    return;
  }
  // The order of the list becomes the order of the children, and Input's hit test tries the last
  // child first.
  for (const json& childSpec : list) BuildOne(ctx, parent, childSpec, where);
}

void ReadImage(Ctx& ctx, Widget& w, const json& v) {
  // Gathered in a local and moved in at the end. A wrong field is reported and the others are
  // kept, but a value of the wrong kind altogether leaves the widget without an image. null gives
  // an image without a sprite.
  ImagePart img;
  std::string sprite;
  bool nativeSize = false;
  if (v.is_string()) {
    sprite = v.get<std::string>();
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      const json& f = it.value();
      if (k == "sprite" && f.is_string()) sprite = f.get<std::string>();
      else if (k == "sprite" && f.is_null()) sprite.clear();
      else if (k == "fill" && f.is_number()) img.fillAmount = f.get<float>();
      else if (k == "fillMethod" && f.is_string()) {
        std::string m = f.get<std::string>();
        if (m == "horizontal") img.fillMethod = FillMethod::Horizontal;
        else if (m == "vertical") img.fillMethod = FillMethod::Vertical;
        else if (m == "radial") img.fillMethod = FillMethod::Radial;
        else if (m == "none") img.fillMethod = FillMethod::None;
        else ctx.Err(w.name, "field 'image.fillMethod' must be none, horizontal, vertical or radial");
      } else if (k == "fillFromEnd" && f.is_boolean()) img.fillFromEnd = f.get<bool>();
      else if (k == "slice" && f.is_array() && f.size() == 4 && std::all_of(f.begin(), f.end(), [](auto& e) { return e.is_number_integer(); })) {
        for (int i = 0; i < 4; ++i) img.slice[i] = f[i].get<int>();
      } else if (k == "sliceScale" && f.is_number()) img.sliceScale = f.get<float>();
      else if (k == "preserveAspect" && f.is_boolean()) img.preserveAspect = f.get<bool>();
      else if (k == "flipX" && f.is_boolean()) img.flipX = f.get<bool>();
      else if (k == "nativeSize" && f.is_boolean()) nativeSize = f.get<bool>();
      else ctx.Err(w.name, "field 'image." + k + "' is unknown or has the wrong type");
    }
  } else if (!v.is_null()) {
    ctx.Err(w.name, "field 'image' must be a sprite path or an object");
    return;
  }
  // Looked up after the whole object has been read, as nativeSize matters too. A native size is
  // half the sprite's: 200 by 120 gives a widget of 100 by 60. A sprite that is missing for good
  // still leaves the image part in place, just without a picture.
  if (!sprite.empty()) {
    img.sprite = Resources::LoadSprite(sprite);
    if (!img.sprite) {
      // Still on its way (the web): the scene opens without it.
      if (!ContentStream::Arriving(sprite)) ctx.Err(w.name, "field 'image': missing sprite '" + sprite + "'");
      else {
        // The path and the wish for its native size are kept on the part for when the picture
        // comes in; SceneManager::Frame calls FillArrived on the root whenever the count of
        // arrivals has changed.
        img.arriving = sprite;
        img.arrivingNativeSize = nativeSize;
      }
    } else if (nativeSize)
      w.size = {img.sprite->Width() * 0.5f, img.sprite->Height() * 0.5f};
  }
  w.image = std::move(img);
}

void ReadText(Ctx& ctx, Widget& w, const json& v) {
  TextPart t;
  if (v.is_string()) {
    t.text = v.get<std::string>();
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      const json& f = it.value();
      if (k == "value" && f.is_string()) t.text = f.get<std::string>();
      else if (k == "font" && f.is_string()) t.font = f.get<std::string>();
      else if (k == "size" && f.is_number()) t.size = f.get<float>();
      else if (k == "align" && f.is_string()) {
        std::string a = f.get<std::string>();
        if (a == "left") t.align = TextAlign::Left;
        else if (a == "center") t.align = TextAlign::Center;
        else if (a == "right") t.align = TextAlign::Right;
        else ctx.Err(w.name, "field 'text.align' must be left, center or right");
      } else if (k == "wrap" && f.is_boolean()) t.wrap = f.get<bool>();
      else if (k == "lineSpacing" && f.is_number()) t.lineSpacing = f.get<float>();
      else if (k == "outline" && f.is_number()) t.outline = f.get<float>();
      else if (k == "outlineColor" && ReadColor(f, t.outlineColor)) {
      } else if (k == "bestFit" && f.is_boolean()) t.bestFit = f.get<bool>();
      else ctx.Err(w.name, "field 'text." + k + "' is unknown or has the wrong type");
    }
    // An outline whose colour has no alpha would not be seen, so it gets this brown. Tested after
    // the loop, when both fields have been read.
    if (t.outline > 0 && t.outlineColor.a == 0) t.outlineColor = {0.357f, 0.227f, 0.161f, 1};
  } else {
    ctx.Err(w.name, "field 'text' must be a string or an object");
    return;
  }
  w.text = std::move(t);
}

void ReadButton(Ctx& ctx, Widget& w, const json& v) {
  // Only names and numbers are stored here; ResolveButtons turns them into calls once the whole
  // tree stands. A plain true gives a button with its defaults, which takes taps but has no
  // handler until code binds one.
  ButtonPart b;
  if (v.is_boolean()) {
  } else if (v.is_string()) {
    b.handler = v.get<std::string>();
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      const json& f = it.value();
      if (k == "handler" && f.is_string()) b.handler = f.get<std::string>();
      else if (k == "arg" && f.is_number_integer()) b.arg = f.get<int>();
      else if (k == "target" && f.is_string()) b.target = f.get<std::string>();
      else if (k == "interactable" && f.is_boolean()) b.interactable = f.get<bool>();
      else if (k == "pressTint" && f.is_boolean()) b.pressTint = f.get<bool>();
      else if (k == "longPress" && f.is_string()) b.longPress = f.get<std::string>();
      else if (k == "longPressArg" && f.is_number_integer()) b.longPressArg = f.get<int>();
      else ctx.Err(w.name, "field 'button." + k + "' is unknown or has the wrong type");
    }
  } else {
    ctx.Err(w.name, "field 'button' must be true, a handler name or an object");
    return;
  }
  w.button = std::move(b);
}

void ReadAudio(Ctx& ctx, Widget& w, const json& v) {
  if (!v.is_object()) {
    ctx.Err(w.name, "field 'audio' must be an object");
    return;
  }
  // The widget gets its player even if the clip is missing or still on its way.
  auto p = std::make_unique<AudioPlayer>(w.name);
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const json& f = it.value();
    if (k == "clip" && f.is_string()) {
      const std::string path = f.get<std::string>();
      p->clip = Resources::LoadClip(path);
      // Still on its way (the web): played once it is in.
      if (!p->clip && ContentStream::Arriving(path)) p->arriving = path;
      else if (!p->clip) ctx.Err(w.name, "field 'audio.clip': missing clip '" + path + "'");
    } else if (k == "volume" && f.is_number()) p->SetVolume(f.get<float>());
    else if (k == "loop" && f.is_boolean()) p->loop = f.get<bool>();
    else ctx.Err(w.name, "field 'audio." + k + "' is unknown or has the wrong type");
  }
  w.audio = std::move(p);
}

// A widget's name for an error line, whatever the file holds there.
std::string NameFor(const json& w) {
  // Used before a widget has been checked, so anything that is not an object with a string for a
  // name comes out as "?".
  return w.is_object() && w.contains("name") && w["name"].is_string() ? w["name"].get<std::string>() : "?";
}

// Goes depth first and starts with w itself; the first match wins. The pointer leads into w's own
// tree, so it has to be used before that tree is changed elsewhere.
json* FindNamed(json& w, const std::string& name) {
  if (!w.is_object()) return nullptr;
  if (w.contains("name") && w["name"] == name) return &w;
  if (w.contains("children") && w["children"].is_array())
    for (json& c : w["children"])
      if (json* found = FindNamed(c, name)) return found;
  return nullptr;
}

void ExpandPrefabs(Ctx& ctx, json& desc, int depth);

// Prefabs: "prefab": NAME builds the widget from Resources/Prefabs/NAME.json
// (and the prefabs inside it), with the widget's own fields laid over it
// (JSON merge patch), then each "override": {WIDGET: fields} over the widget
// of that name inside it.
void ExpandPrefab(Ctx& ctx, json& desc, int depth) {
  if (!desc.is_object() || !desc.contains("prefab")) return;
  const json& pv = desc["prefab"];
  // Copied out, because pv refers into desc and the error branch erases that field.
  std::string pname = pv.is_string() ? pv.get<std::string>() : "";
  auto text = pname.empty() ? std::nullopt : Resources::Text("Prefabs/" + pname);
  // Parsed without exceptions and with comments allowed. A broken file gives a discarded value,
  // which is not an object and so ends in the same error as a missing one.
  json base = text ? json::parse(*text, nullptr, false, true) : json();
  if (!base.is_object() || depth > 8) {  // a prefab inside itself ends here
    ctx.Err(NameFor(desc), "field 'prefab': no prefab '" + pname + "'" + (depth > 8 ? " (nested too deep)" : ""));
    // The widget is still built, from its own fields alone. With "prefab" gone nothing tries to
    // expand it again, which is also what ends a prefab that holds itself.
    desc.erase("prefab");
    desc.erase("override");
    return;
  }
  // A prefab's templates join the scene's, where a name already present is kept. They stay there
  // for widgets built later.
  if (base.contains("templates") && base["templates"].is_object() && ctx.templates)
    for (auto it = base["templates"].begin(); it != base["templates"].end(); ++it)
      if (!ctx.templates->contains(it.key())) (*ctx.templates)[it.key()] = it.value();
  base.erase("templates");
  // Inner prefabs are opened before anything is laid over them, so that an override can reach a
  // widget deep inside. The depth rises by one per prefab within a prefab: levels 0 to 8 are
  // expanded and the ninth inside the first is refused.
  ExpandPrefabs(ctx, base, depth + 1);
  json own = desc;
  own.erase("prefab");
  json overrides = own.contains("override") ? own["override"] : json::object();
  own.erase("override");
  // In a merge patch objects are merged field by field, a null removes the field, and a list
  // replaces the other list whole. So a "children" list given beside "prefab" stands in place of
  // the prefab's children and is not added to them.
  base.merge_patch(own);
  const std::string label = NameFor(base);
  if (!overrides.is_object()) {
    ctx.Err(label, "field 'override' must be an object of widget names");
  } else {
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      // Searched after the widget's own fields are in, so a prefab whose top widget was renamed
      // there is found under its new name.
      json* target = FindNamed(base, it.key());
      if (!target) ctx.Err(label, "field 'override': no widget '" + it.key() + "' in prefab '" + pname + "'");
      else if (!it.value().is_object()) ctx.Err(label, "field 'override." + it.key() + "' must be an object");
      else target->merge_patch(it.value());
    }
  }
  desc = std::move(base);
}

void ExpandPrefabs(Ctx& ctx, json& desc, int depth) {
  // The widget itself goes first, so that children its prefab brought in are walked too. Children
  // keep the same depth, because only nesting prefabs counts towards the limit.
  ExpandPrefab(ctx, desc, depth);
  if (desc.is_object() && desc.contains("children") && desc["children"].is_array())
    for (json& c : desc["children"]) ExpandPrefabs(ctx, c, depth);
}

std::unique_ptr<Widget> BuildWidget(Ctx& ctx, json desc, int index) {
  // Comes before "use", since a prefab may bring the template or the "use" itself. Prefabs among
  // the children wait until BuildWidget reaches each child.
  ExpandPrefab(ctx, desc, 0);
  // Templates: "use": NAME merges the template under the widget's own fields.
  if (desc.contains("use")) {
    if (!desc["use"].is_string() || !ctx.templates || !ctx.templates->contains(desc["use"].get<std::string>())) {
      ctx.Err(NameFor(desc), "field 'use' names no template");
    } else {
      // A copy, so the shared template stays as it was for the next widget. The merge is done
      // once: a "use" inside the template itself is not followed.
      json base = (*ctx.templates)[desc["use"].get<std::string>()];
      json own = desc;
      own.erase("use");
      base.merge_patch(own);
      desc = base;
    }
  }
  // A repeated widget's template and prefab fields get the index too.
  if (index >= 0) Substitute(desc, index);
  std::string name = desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : "";
  auto w = std::make_unique<Widget>(name);
  const std::string label = name.empty() ? "(unnamed)" : name;
  if (!name.empty()) {
    // The second widget is built all the same, but Scene::Register keeps the first of a name, so
    // Find does not return this one while the first holds it.
    if (!ctx.names.insert(name).second) ctx.Err(name, "duplicate name");
  }
  // Checks the merged result, so a misspelt field in a prefab or template is reported for the
  // widget that uses it.
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& k = it.key();
    if (!kWidgetFields.count(k)) ctx.Err(label, "unknown field '" + k + "'");
  }
  auto field = [&](const char* k) -> const json* { return desc.contains(k) ? &desc[k] : nullptr; };
  if (auto* v = field("active")) {
    if (v->is_boolean()) w->SetActive(v->get<bool>());
    else ctx.Err(label, "field 'active' must be true or false");
  }
  if (auto* v = field("pos"); v && !ReadVec(*v, w->localPosition, false)) ctx.Err(label, "field 'pos' must be [x, y] or [x, y, z]");
  if (auto* v = field("scale"); v && !ReadVec(*v, w->localScale, true)) ctx.Err(label, "field 'scale' must be a number or [x, y(, z)]");
  if (auto* v = field("rot")) {
    // A single number turns the widget in the plane, about z.
    if (v->is_number()) w->localEuler.z = v->get<float>();
    else if (!ReadVec(*v, w->localEuler, false)) ctx.Err(label, "field 'rot' must be degrees or [x, y, z]");
  }
  if (auto* v = field("size")) {
    Vec3 s;
    // Only marks the widget; its size comes from Scene::FitSizes once the tree hangs in a scene.
    if (v->is_string() && *v == "parent") LayoutOf(*w).sizeOfParent = true;
    else if (ReadVec(*v, s, false)) w->size = {s.x, s.y};
    else ctx.Err(label, "field 'size' must be [w, h] or \"parent\"");
  }
  if (auto* v = field("pivot")) {
    Vec3 s;
    if (ReadVec(*v, s, false)) w->pivot = {s.x, s.y};
    else ctx.Err(label, "field 'pivot' must be [x, y]");
  }
  if (auto* v = field("anchor"); v && !ReadAnchor(*v, w->anchorX, w->anchorY))
    ctx.Err(label, "field 'anchor' must be [left|center|right, bottom|center|top]");
  if (auto* v = field("bleed")) {
    if (v->is_boolean())
      w->bleed = v->get<bool>();
    else
      ctx.Err(label, "field 'bleed' must be true or false");
  }
  if (auto* v = field("color"); v && !ReadColor(*v, w->color)) ctx.Err(label, "field 'color' must be \"#RRGGBB[AA]\" or [r, g, b(, a)]");
  // Read after "color", so it wins over an alpha given there.
  if (auto* v = field("alpha")) {
    if (v->is_number()) w->color.a = v->get<float>();
    else ctx.Err(label, "field 'alpha' must be a number");
  }
  if (auto* v = field("blocksTaps")) {
    if (v->is_boolean()) w->blocksTaps = v->get<bool>();
    else ctx.Err(label, "field 'blocksTaps' must be true or false");
  }
  // Read after "size", so a native size replaces the one given there.
  if (auto* v = field("image")) ReadImage(ctx, *w, *v);
  if (auto* v = field("text")) ReadText(ctx, *w, *v);
  if (auto* v = field("button")) ReadButton(ctx, *w, *v);
  if (auto* v = field("audio")) ReadAudio(ctx, *w, *v);
  if (auto* v = field("behaviours")) {
    if (!v->is_array()) {
      ctx.Err(label, "field 'behaviours' must be a list");
    } else {
      for (const json& b : *v) {
        std::string type = b.is_object() && b.contains("type") && b["type"].is_string() ? b["type"].get<std::string>() : "";
        auto beh = BehaviourRegistry::Create(type);
        if (!beh) {
          ctx.Err(label, "unknown behaviour '" + type + "'");
          continue;
        }
        // The widget takes ownership on the next line, so the plain pointer is kept to configure
        // the behaviour once it is attached.
        Behaviour* raw = beh.get();
        w->AttachBehaviour(std::move(beh));
        Config cfg(b, ctx.file + ": widget '" + label + "': " + type);
        cfg.classes = ctx.classes;
        // At this point the widget has no parent and its children are not built, so Configure can
        // only read its settings. Looking up other widgets belongs to ResolveDeclared, which runs
        // when the scene wakes.
        raw->Configure(cfg);
        if (cfg.readByClass) ctx.scene->usesScreenClass = true;
        // These go straight to the scene and not through Err, since Config was already given the
        // file and widget for its messages. Unused has meaning only after Configure, when the
        // fields that were asked for are known.
        for (auto& e : cfg.errors) ctx.scene->Error(e);
        for (auto& e : cfg.Unused()) ctx.scene->Error(e);
      }
    }
  }
  if (auto* v = field("layout")) ReadLayout(ctx, *w, label, *v);
  if (auto* v = field("children")) BuildInto(ctx, w.get(), *v, label);
  return w;
}

// Buttons find their handler on the target widget, else on an ancestor's
// behaviours, else on any behaviour of the scene.
void ResolveButtons(Ctx& ctx, Widget* w) {
  // Runs once the whole tree is built, as a handler may sit on a widget that comes later in the
  // file. Widgets added afterwards through Scene::AddWidget do not pass through here, so the code
  // that makes them has to bind their buttons.
  auto resolve = [&](const std::string& handler, std::optional<int> arg, const char* field) -> std::function<void()> {
    Behaviour* found = nullptr;
    auto search = [&](Widget* at) {
      for (auto& b : at->Behaviours())
        if (b->HasHandler(handler)) return b.get();
      return static_cast<Behaviour*>(nullptr);
    };
    // A named target is the only place searched; there is no falling back to the ancestors or the
    // rest of the scene.
    if (!w->button->target.empty()) {
      Widget* t = ctx.scene->Find(w->button->target);
      if (!t) ctx.Err(w->name, "field 'button.target': no widget '" + w->button->target + "'");
      else found = search(t);
    } else {
      // Starts at the button's own widget and climbs, so the nearest behaviour with that handler
      // wins over one further up.
      for (Widget* at = w; at && !found; at = at->Parent()) found = search(at);
      if (!found)
        for (Behaviour* b : ctx.scene->AllBehaviours())
          if (b->HasHandler(handler)) {
            found = b;
            break;
          }
    }
    if (!found) {
      ctx.Err(w->name, std::string("field 'button.") + field + "': no behaviour handles '" + handler + "'");
      // An empty function leaves the button unbound: it still takes the tap, and Input::Tap
      // reports that no handler is bound.
      return {};
    }
    // The name and the number are copied, but the behaviour is held by plain pointer, so it must
    // still be there whenever the button is clicked.
    return [found, handler, arg] { found->CallHandler(handler, arg); };
  };
  if (w->button && !w->button->handler.empty() && !w->button->onClick)
    w->button->onClick = resolve(w->button->handler, w->button->arg, "handler");
  if (w->button && !w->button->longPress.empty() && !w->button->onLongPress)
    w->button->onLongPress = resolve(w->button->longPress, w->button->longPressArg, "longPress");
  for (auto& c : w->Children()) ResolveButtons(ctx, c.get());
}

// The scene's pictures start decoding on the worker threads while the scene
// wakes up, those on show first and then the hidden ones, so that they are
// ready when the opening fade reveals them.
void PrefetchPictures(Widget* root) {
  std::vector<std::shared_ptr<Sprite>> shown, hidden;
  std::function<void(Widget*, bool)> walk = [&](Widget* w, bool parentActive) {
    // A widget counts as shown only if all its ancestors are active too. Pictures still on their
    // way have no sprite yet and are passed over.
    const bool active = parentActive && w->ActiveSelf();
    if (w->image && w->image->sprite) (active ? shown : hidden).push_back(w->image->sprite);
    for (auto& c : w->Children()) walk(c.get(), active);
  };
  walk(root, true);
  shown.insert(shown.end(), hidden.begin(), hidden.end());
  Resources::Prefetch(shown);
}

// "screenClasses": [{name, above, log}, ...] widest first, the last without
// "above": the scene's own classes instead of the game's.
void ReadScreenClasses(Ctx& ctx, const json& v) {
  ScreenClassTable table;
  // All or nothing: one bad entry, an unknown key or an empty list rejects the whole table, and
  // the scene keeps the game's classes.
  bool ok = v.is_array() && !v.empty();
  for (size_t i = 0; ok && i < v.size(); ++i) {
    const json& b = v[i];
    const bool last = i + 1 == v.size();
    ok = b.is_object() && b.contains("name") && b["name"].is_string() && (last || (b.contains("above") && b["above"].is_number()));
    for (auto it = b.begin(); ok && it != b.end(); ++it)
      ok = it.key() == "name" || (it.key() == "above" && it.value().is_number()) || (it.key() == "log" && it.value().is_boolean());
    // The last band may leave out "above", which then counts as 0, and "log" is true unless the
    // file says otherwise.
    if (ok) table.bands.push_back({b["name"].get<std::string>(), b.value("above", 0.0f), b.value("log", true)});
  }
  if (!ok) {
    ctx.scene->Error(ctx.file + ": field 'screenClasses' must be a list of {name, above, log}, widest first, the last without 'above'");
    return;
  }
  table.overlays = SceneManager::Get().screenClasses.table.overlays;  // a phone is a phone on every screen
  ctx.scene->ownClasses = std::move(table);
  ctx.scene->usesScreenClass = true;
}

}  // namespace

// Everything a build needs between two slices. The order of members matters: ctx is made from
// scene and so must come after it. ctx also points into this object, at templates, so a State has
// to stay where it was made.
struct SceneBuild::State {
  std::string name;
  std::unique_ptr<Scene> scene;
  json doc;
  json templates = json::object();
  Ctx ctx;
  size_t next = 0;  // the next entry of the top-level widget list
  bool done = false;

  State(const std::string& sceneName, const std::string& text)
      : name(sceneName),
        scene(std::make_unique<Scene>(sceneName)),
        ctx{"Scenes/" + sceneName, scene.get(), nullptr, {}} {
    doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
      scene->Error(ctx.file + ": not a JSON object");
      // A broken file still gives a scene, empty but for its error, so the fault appears on the
      // screen and the load does not fail.
      done = true;
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "widgets" && it.key() != "templates" && it.key() != "comment" && it.key() != "screenClasses")
        scene->Error(ctx.file + ": unknown top-level field '" + it.key() + "'");
    if (doc.contains("screenClasses")) ReadScreenClasses(ctx, doc["screenClasses"]);
    // Taken after the scene's own table has been read, since Classes() prefers that one, and
    // before any widget, since ReadLayout checks class names against it.
    ctx.classes = &scene->Classes();
    // A copy apart from doc, because prefabs add their templates to it during the build.
    if (doc.contains("templates")) templates = doc["templates"];
    ctx.templates = &templates;
    if (doc.contains("widgets") && !doc["widgets"].is_array()) {
      ctx.Err("(root)", "field 'children' must be a list");
      // With the entry gone, Build finds no widgets and finishes an empty scene.
      doc.erase("widgets");
    }
  }

  // Builds top-level entries until `end` (a performance-counter value, 0:
  // all of them), then finishes the scene.
  void Build(Uint64 end) {
    if (done) return;
    const json* list = doc.contains("widgets") ? &doc["widgets"] : nullptr;
    const size_t count = list ? list->size() : 0;
    // The clock is asked only after an entry is built, so every call gets on by at least one even
    // if its time is already up. An entry is built whole, with all its children and copies, so a
    // large one can run past the slice.
    do {
      if (next < count) BuildOne(ctx, scene->Root(), (*list)[next++], "(root)");
    } while (next < count && (end == 0 || SDL_GetPerformanceCounter() < end));
    // Time is up but entries remain: buttons are bound only when the last widget is in, and next
    // says where to go on.
    if (next < count) return;
    ResolveButtons(ctx, scene->Root());
    if (Resources::DecodeScenesAhead()) PrefetchPictures(scene->Root());
    done = true;
  }
};

std::unique_ptr<Scene> SceneLoader::FromJson(const std::string& sceneName, const std::string& text) {
  SceneBuild::State build(sceneName, text);
  build.Build(0);
  // Not null even for bad text. The scene is built but not awake; SceneManager gives it its canvas
  // and wakes it.
  return std::move(build.scene);
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& sceneName) {
  // Null means there is no such scene to read: an empty name, a refused path or no file. A file
  // that is there but broken still comes back as a scene with errors.
  if (sceneName.empty() || !Resources::IsSafePath("Scenes/" + sceneName)) return nullptr;
  auto text = Resources::Text("Scenes/" + sceneName);
  if (!text) return nullptr;
  return FromJson(sceneName, *text);
}

SceneBuild::SceneBuild(const std::string& sceneName) : name_(sceneName) {
  if (sceneName.empty() || !Resources::IsSafePath("Scenes/" + sceneName)) return;
  // For an unknown scene s_ stays null; Done is then true at once and Take gives nothing.
  if (auto text = Resources::Text("Scenes/" + sceneName)) s_ = std::make_unique<State>(sceneName, *text);
}

SceneBuild::~SceneBuild() = default;

const std::string& SceneBuild::Name() const { return name_; }

bool SceneBuild::Done() const { return !s_ || s_->done; }

bool SceneBuild::Step(double seconds) {
  if (Done()) return true;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  // At least one tick is added, so a tiny slice still ends after now. At ten million ticks a
  // second, 0.004 seconds is 40000 ticks.
  s_->Build(SDL_GetPerformanceCounter() + std::max<Uint64>(1, static_cast<Uint64>(seconds * freq)));
  return Done();
}

std::unique_ptr<Scene> SceneBuild::Take() {
  if (!s_) return nullptr;
  // Builds whatever is left in one go, however long it takes; for a finished scene it returns at
  // once.
  s_->Build(0);
  auto scene = std::move(s_->scene);
  // The state goes with the scene handed over, so a second Take returns null.
  s_.reset();
  return scene;
}
