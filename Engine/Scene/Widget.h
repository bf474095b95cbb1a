// The widget tree. A widget owns its children and its behaviours; optional
// parts give it an image, a text label, a button or an audio player.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Types.h"

class Behaviour;
class Sprite;
class AudioPlayer;
class Scene;
class TweenRunner;

enum class AnchorX { Left, Center, Right };
enum class AnchorY { Bottom, Center, Top };
enum class TextAlign { Left, Center, Right };
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImagePart {
  std::shared_ptr<Sprite> sprite;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::None;
  bool fillFromEnd = false;       // fill from the right/top instead of left/bottom
  int slice[4] = {0, 0, 0, 0};    // nine-slice borders in sprite pixels: left, top, right, bottom
  float sliceScale = 0.5f;        // canvas units per sprite pixel for the borders (2x art)
  bool preserveAspect = false;
  bool flipX = false;
  // A picture still on its way (the web) when the widget was made: drawn
  // once it is in and Widget::FillArrived puts it in.
  std::string arriving;
  bool arrivingNativeSize = false;  // then sized to it, as the scene asks
  std::string SpritePath() const;
};

struct TextPart {
  std::string text;
  std::string font = "ui";        // role: ui, word, title (see Render/TextRenderer)
  float size = 32;                // canvas units
  TextAlign align = TextAlign::Center;
  bool wrap = false;              // wrap at the widget's width
  float lineSpacing = 1.0f;
  Color outlineColor{0, 0, 0, 0}; // alpha 0: no outline
  float outline = 0;              // canvas units
  bool bestFit = false;           // shrink to fit the rectangle
};

struct ButtonPart {
  bool interactable = true;
  std::string handler;            // handler name bound in a behaviour
  std::optional<int> arg;
  std::string target;             // widget whose behaviours hold the handler ("" = search)
  std::function<void()> onClick;  // resolved at scene start (or set by code)
  // Optional long press: a press held past Input::kLongPress fires this once
  // and the release then clicks nothing. Without one, a long press is a click.
  std::string longPress;          // handler name, found like `handler`
  std::optional<int> longPressArg;
  std::function<void()> onLongPress;
  bool pressTint = true;          // drawn a little darker while held
  // Optional answer to a tap on the button while it is not interactable (a
  // locked stage wiggles); set by code. The tap still clicks nothing.
  std::function<void()> onRefused;
};

// What a screen class changes on a widget; fields left unset keep the scene's own.
struct ClassValues {
  std::optional<Vec3> pos, scale;
  std::optional<Vec2> size;
  std::optional<AnchorX> anchorX;
  std::optional<AnchorY> anchorY;
};

// A widget's layout beyond its own fields (the scene fits it, Scene::SetCanvas).
struct WidgetLayout {
  bool sizeOfParent = false;                  // the rectangle follows the parent's
  std::map<std::string, ClassValues> byClass;  // screen class name to its values
  // The scene's own values of every field some class sets, kept at the first
  // fit: each fit starts again from them.
  std::optional<ClassValues> own;
};

class Widget {
 public:
  explicit Widget(std::string name = "");
  ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  std::string name;
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localEuler;                // degrees; z turns in the screen plane
  Vec2 size{100, 100};            // rectangle, canvas units
  Vec2 pivot{0.5f, 0.5f};
  AnchorX anchorX = AnchorX::Center;
  AnchorY anchorY = AnchorY::Center;
  // Anchored to the screen's very edge even where a notch or a home bar
  // covers it (backgrounds and ground strips); controls and text leave it
  // false and keep to the safe area.
  bool bleed = false;
  Color color;                    // tint and opacity of image and text
  bool blocksTaps = false;        // stops taps from reaching widgets below
  std::optional<ImagePart> image;
  std::optional<TextPart> text;
  std::optional<ButtonPart> button;
  std::unique_ptr<AudioPlayer> audio;
  std::unique_ptr<WidgetLayout> layout;  // only on widgets the scene lays out

  // Tree
  Widget* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Widget>>& Children() const { return children_; }
  Widget* AddChild(std::unique_ptr<Widget> child);
  Widget* FindChild(const std::string& childName);  // any depth below this
  Scene* OwnerScene() const;
  // The runner of this widget's tweens: its scene's, or the loose one.
  TweenRunner& Tweens() const;
  void SetAsLastSibling();

  // Active state. SetActive runs OnEnable / OnDisable on behaviours whose
  // hierarchy state changes; deactivation stops their sequences.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);

  // Behaviours
  template <typename T, typename... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    AttachBehaviour(std::move(b));
    return raw;
  }
  void AttachBehaviour(std::unique_ptr<Behaviour> b);
  template <typename T>
  T* Get() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  // Transforms (2D: rotation about z only). World = canvas units, origin centre, y up.
  Vec3 Position() const;                 // world position of the pivot
  void SetPosition(Vec3 world);
  Vec3 LossyScale() const;
  float WorldRotation() const;           // degrees
  Vec2 AnchorOffset() const;             // where localPosition (0,0) sits in the parent
  // The screen's insets when this widget's rectangle is the screen's (the
  // root, or a layer sized as its parent all the way up), else none.
  Insets ScreenInsets() const;
  // The one map from this widget's rect space (pivot origin, unscaled) to
  // the world, in one walk up the parents: positions, drawing and tweens use it.
  Affine2 WorldTransform() const;
  Vec2 LocalToWorld(Vec2 p) const { return WorldTransform().Apply(p); }
  // For taps: a widget flattened to nothing on an axis is a line, and only
  // points on it map inside (where an inverse of the map does not exist).
  Vec2 WorldToLocal(Vec2 p) const;
  bool ContainsWorldPoint(Vec2 p) const;
  // The same with the rectangle grown about its centre to at least minSide
  // canvas units on each side (a small control's touch area).
  bool ContainsWorldPoint(Vec2 p, float minSide) const;
  Vec2 WorldCentre() const;

  // Convenience
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void SetText(const std::string& t);
  const std::string& Text() const;
  void SetSprite(std::shared_ptr<Sprite> s);
  void SetSprite(const std::string& resourcePath);  // missing: empties the image
  // Puts in the pictures of this widget and those below it that were still
  // on their way and are in now. Whether none is still to come.
  bool FillArrived();
  // The pictures below this widget still to come.
  void ArrivingSprites(std::vector<std::string>& out) const;
  bool Interactable() const { return button && button->interactable; }
  void SetInteractable(bool on) {
    if (button) button->interactable = on;
  }
  void Click();  // as if tapped (no hit test)

  // Engine internals
  void SetScene(Scene* s);
  void NotifyHierarchyActive(bool nowActive);
  std::vector<std::unique_ptr<Widget>> DetachChildren();

 private:
  Widget* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool active_ = true;
  std::vector<std::unique_ptr<Widget>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};
