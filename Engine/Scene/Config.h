// The one reader of settings in scene files: a behaviour's entry, a nested
// record inside it, and the values the scene loader reads for widgets
// (vectors, colours). Every field read is marked; fields present but never
// read are errors, so typos in scene files fail loudly.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Types.h"
#include "Engine/Scene/ScreenClass.h"
#include "Engine/Tween/Ease.h"

class Sprite;
enum class LoopType;

class Config {
 public:
  explicit Config(const nlohmann::json& j, std::string where);
  // A nested record reports its unknown fields into its parent's errors when
  // it goes out of scope.
  ~Config();
  Config(Config&& o) noexcept;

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
  // An enumeration by its index or, for readability, by name (names in
  // value order from 0).
  int Enum(const std::string& key, int def, std::initializer_list<const char*> names);
  template <typename E>
  E Enum(const std::string& key, E def, std::initializer_list<const char*> names) {
    return static_cast<E>(Enum(key, static_cast<int>(def), names));
  }
  // A value for every screen class, or an object of class names to values
  // (classes it leaves out get def); a name the scene's classes lack is an error.
  ByClass<Vec3> VectorByClass(const std::string& key, Vec3 def);
  ByClass<float> FloatByClass(const std::string& key, float def);
  ByClass<bool> BoolByClass(const std::string& key, bool def);
  Ease Curve(const std::string& key, Ease def);  // by name or index
  LoopType Loop(const std::string& key, LoopType def);
  // The record under key (an object); an empty one when absent.
  Config Section(const std::string& key);
  const nlohmann::json* Raw(const std::string& key);  // marks it consumed
  // Fields present but never read; each is one error line.
  std::vector<std::string> Unused() const;
  const std::string& Where() const { return where_; }
  std::vector<std::string> errors;
  // The screen classes settings may name (the scene loader sets them), and
  // whether a setting keyed by class was read.
  const ScreenClassTable* classes = nullptr;
  bool readByClass = false;

  // The value forms, shared with the scene loader. A vector is [x, y] or
  // [x, y, z] (two leave out.z alone), or with allowScalar one number s for
  // (s, s, 1); a colour is "#RRGGBB[AA]" or [r, g, b(, a)].
  static bool ReadVector(const nlohmann::json& v, Vec3& out, bool allowScalar = false);
  static bool ReadColour(const nlohmann::json& v, Color& out);

 private:
  template <typename T, typename Read>
  ByClass<T> PerClass(const std::string& key, T def, Read read, const char* what);
  template <typename T, typename Check>
  T Scalar(const std::string& key, T def, Check fits, const char* what);
  nlohmann::json j_;
  std::string where_;
  std::vector<std::string> used_;
  std::vector<std::string>* parentErrors_ = nullptr;
  bool* parentReadByClass_ = nullptr;
};
