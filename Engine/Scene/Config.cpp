/*
 * Reads typed settings out of one JSON record and collects the mistakes it meets instead of
 * stopping. The readers fetch a field through Raw, which marks it as read, then check its type and
 * fall back to a default with a line in errors. Unused reports the fields that were not asked for,
 * so it belongs after all reading. Section opens a nested record as its own Config, which passes
 * its findings to its parent when destroyed.
 */
#include "Engine/Scene/Config.h"

#include <algorithm>
#include <utility>

#include "Engine/Res/Resources.h"
#include "Engine/Tween/Tween.h"

Config::Config(const nlohmann::json& j, std::string where) : j_(j), where_(std::move(where)) {}

// The parent pointers are taken out of o, so its destructor reports nothing and an error reaches
// the parent once. Sections opened from o still point at o's members, so don't move a Config while
// one is open.
Config::Config(Config&& o) noexcept
    : errors(std::move(o.errors)), classes(o.classes), readByClass(o.readByClass), j_(std::move(o.j_)),
      where_(std::move(o.where_)), used_(std::move(o.used_)), parentErrors_(std::exchange(o.parentErrors_, nullptr)),
      parentReadByClass_(std::exchange(o.parentReadByClass_, nullptr)) {}

// Without a parent nothing is reported here; the owner collects errors and Unused() itself, as
// BuildWidget does. A section must be destroyed before its parent, because both pointers lead into
// the parent's members.
Config::~Config() {
  if (parentReadByClass_ && readByClass) *parentReadByClass_ = true;
  if (!parentErrors_) return;
  parentErrors_->insert(parentErrors_->end(), errors.begin(), errors.end());
  for (auto& u : Unused()) parentErrors_->push_back(u);
}

bool Config::ReadVector(const nlohmann::json& v, Vec3& out, bool allowScalar) {
  if (allowScalar && v.is_number()) {
    float s = v.get<float>();
    out = {s, s, 1};
    return true;
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
  // The elements are checked before out is written, so a failed read leaves the caller's value as
  // it was; PerClass relies on this to keep def.
  for (auto& e : v)
    if (!e.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : out.z};
  return true;
}

bool Config::ReadColour(const nlohmann::json& v, Color& out) {
  if (v.is_string()) return Color::Parse(v.get<std::string>(), out);
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    for (auto& e : v)
      if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

bool Config::Has(const std::string& key) const { return j_.is_object() && j_.contains(key); }

// A field counts as read even if its type then proves wrong, so it is not reported a second time
// as unknown. Has alone does not mark it. The pointer leads into j_ and is good only while this
// Config lives.
const nlohmann::json* Config::Raw(const std::string& key) {
  if (!Has(key)) return nullptr;
  used_.push_back(key);
  return &j_.at(key);
}

template <typename T, typename Check>
T Config::Scalar(const std::string& key, T def, Check fits, const char* what) {
  auto* v = Raw(key);
  if (!v) return def;
  if (!fits(*v)) {
    errors.push_back(where_ + ": field '" + key + "' must be " + what);
    return def;
  }
  return v->get<T>();
}

int Config::Int(const std::string& key, int def) {
  // 3 passes but 3.0 does not, since the JSON library holds that as a floating-point number.
  return Scalar(key, def, [](const nlohmann::json& v) { return v.is_number_integer(); }, "an integer");
}

float Config::Float(const std::string& key, float def) {
  return Scalar(key, def, [](const nlohmann::json& v) { return v.is_number(); }, "a number");
}

bool Config::Bool(const std::string& key, bool def) {
  return Scalar(key, def, [](const nlohmann::json& v) { return v.is_boolean(); }, "true or false");
}

std::string Config::String(const std::string& key, const std::string& def) {
  return Scalar(key, def, [](const nlohmann::json& v) { return v.is_string(); }, "a string");
}

std::vector<std::string> Config::Strings(const std::string& key) {
  std::vector<std::string> out;
  auto* v = Raw(key);
  if (!v) return out;
  if (!v->is_array()) {
    errors.push_back(where_ + ": field '" + key + "' must be a list of strings");
    return out;
  }
  for (auto& e : *v) {
    if (!e.is_string()) {
      errors.push_back(where_ + ": field '" + key + "' must be a list of strings");
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<std::shared_ptr<Sprite>> Config::Sprites(const std::string& key, size_t count) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (const std::string& path : Strings(key)) {
    auto s = Resources::LoadSprite(path);
    if (!s) errors.push_back(where_ + ": '" + key + "': missing sprite '" + path + "'");
    out.push_back(std::move(s));
  }
  // An absent field counts as zero sprites, so it is an error too unless count is 0.
  if (out.size() != count) errors.push_back(where_ + ": '" + key + "' needs " + std::to_string(count) + " sprites");
  return out;
}

Vec3 Config::Vector(const std::string& key, Vec3 def) {
  auto* v = Raw(key);
  if (!v) return def;
  Vec3 out;
  if (ReadVector(*v, out)) return out;
  errors.push_back(where_ + ": field '" + key + "' must be [x, y] or [x, y, z]");
  return def;
}

Color Config::ColorValue(const std::string& key, Color def) {
  auto* v = Raw(key);
  if (!v) return def;
  Color c;
  if (ReadColour(*v, c)) return c;
  errors.push_back(where_ + ": field '" + key + "' must be a colour (\"#RRGGBB\" or [r, g, b, a])");
  return def;
}

// With the names none, loop, pingPong, both 2 and "pingPong" give 2, while 3 or "Loop" matches
// nothing and gives def with an error.
int Config::Enum(const std::string& key, int def, std::initializer_list<const char*> names) {
  auto* v = Raw(key);
  if (!v) return def;
  int n = 0;
  for (const char* name : names) {
    if ((v->is_number_integer() && v->get<int>() == n) || (v->is_string() && v->get<std::string>() == name)) return n;
    ++n;
  }
  errors.push_back(where_ + ": field '" + key + "' is not one of its values");
  return def;
}

template <typename T, typename Read>
ByClass<T> Config::PerClass(const std::string& key, T def, Read read, const char* what) {
  ByClass<T> out{def, {}};
  auto* v = Raw(key);
  if (!v) return out;
  // Set for any value that is present, a plain one included; BuildWidget then marks the scene as
  // depending on its screen class.
  readByClass = true;
  if (!v->is_object()) {
    if (!read(*v, out.value)) errors.push_back(where_ + ": field '" + key + "' must be " + what);
    return out;
  }
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (!classes || !classes->Has(it.key())) {
      errors.push_back(where_ + ": field '" + key + "': no screen class '" + it.key() + "'");
      continue;
    }
    // Starting from def lets a two-number vector keep def's z: with def (0, 0, 5), [10, 20] reads
    // as (10, 20, 5).
    T one = def;
    if (read(it.value(), one)) out.byClass[it.key()] = one;
    else errors.push_back(where_ + ": field '" + key + "." + it.key() + "' must be " + what);
  }
  return out;
}

ByClass<Vec3> Config::VectorByClass(const std::string& key, Vec3 def) {
  return PerClass(key, def, [](const nlohmann::json& v, Vec3& out) { return ReadVector(v, out); },
                  "[x, y] or [x, y, z], or one per screen class");
}

ByClass<float> Config::FloatByClass(const std::string& key, float def) {
  // The comma makes the result true whatever was read; the assignment alone would turn a valid 0
  // into a failure.
  auto read = [](const nlohmann::json& v, float& out) { return v.is_number() && (out = v.get<float>(), true); };
  return PerClass(key, def, read, "a number, or one per screen class");
}

ByClass<bool> Config::BoolByClass(const std::string& key, bool def) {
  auto read = [](const nlohmann::json& v, bool& out) { return v.is_boolean() && (out = v.get<bool>(), true); };
  return PerClass(key, def, read, "true or false, or one per screen class");
}

Ease Config::Curve(const std::string& key, Ease def) {
  auto* v = Raw(key);
  if (!v) return def;
  Ease e = def;
  if (v->is_number_integer() && EaseFromIndex(v->get<int>(), e)) return e;
  if (v->is_string() && EaseFromName(v->get<std::string>(), e)) return e;
  errors.push_back(where_ + ": field '" + key + "' is not a curve");
  return def;
}

LoopType Config::Loop(const std::string& key, LoopType def) { return Enum(key, def, {"none", "loop", "pingPong"}); }

// The caller gets a usable Config even when the field is absent or no object: it reads an empty
// record and so yields defaults. The record is copied, but the parent pointers refer to this
// Config, which must stay in place until the section is gone.
Config Config::Section(const std::string& key) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  auto* v = Raw(key);
  if (v && !v->is_object()) errors.push_back(where_ + ": " + key + ": must be an object");
  Config c(v && v->is_object() ? *v : kEmpty, where_ + ": " + key);
  c.parentErrors_ = &errors;
  c.classes = classes;
  c.parentReadByClass_ = &readByClass;
  return c;
}

std::vector<std::string> Config::Unused() const {
  std::vector<std::string> out;
  if (!j_.is_object()) return out;
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    // BuildWidget reads "type" from the JSON itself to choose the behaviour, so it is not marked
    // in used_.
    if (it.key() == "type") continue;
    if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
      out.push_back(where_ + ": unknown field '" + it.key() + "'");
  }
  return out;
}

