/*
 * Keeps a tree of widgets in which each parent owns its children and its behaviours, and passes
 * scene membership and activity down that tree. A widget's place is worked out on demand by
 * walking up the parents, combining anchor, position, rotation and scale, so nothing is cached
 * that a moved parent could make stale. Hit tests run the same chain backwards, from the root
 * down. Changes to the tree's shape or activity are reported to the scene, which starts waiting
 * behaviours. Sprites still arriving are remembered by path and filled in later by FillArrived.
 */
#include "Engine/Scene/Widget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Services.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
const std::string kEmpty;
}  // namespace

std::string ImagePart::SpritePath() const { return sprite ? sprite->Path() : std::string(); }

Widget::Widget(std::string n) : name(std::move(n)) {}

// The scene is used through a raw pointer here and again in each child's destructor, so it must
// still be alive while its widgets are destroyed.
Widget::~Widget() {
  // Its tweens end: in its scene, and any made before it joined one.
  if (scene_) scene_->Tweens().Stop(this);
  if (Services::Any()) Tween::Loose().Stop(this);
  if (scene_) scene_->Unregister(this);
  // Children first, then our behaviours (their OnDestroy ran in Scene::DestroyAll).
  children_.clear();
  behaviours_.clear();
}

// Takes ownership; the child must not be null. Outside a scene only the link is made, and the
// subtree joins later when SetScene reaches this widget.
Widget* Widget::AddChild(std::unique_ptr<Widget> child) {
  Widget* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (scene_) {
    raw->SetScene(scene_);
    scene_->TreeChanged();
  }
  return raw;
}

void Widget::SetScene(Scene* s) {
  // Already being in that scene ends the walk, so the children are not visited either.
  if (scene_ == s) return;
  if (scene_) scene_->Unregister(this);
  scene_ = s;
  if (scene_) scene_->Register(this);
  for (auto& c : children_) c->SetScene(s);
}

// Depth first: a child is tested, then its whole subtree, before the next sibling. With duplicate
// names the first in that order wins, and the widget itself is not tested.
Widget* Widget::FindChild(const std::string& childName) {
  for (auto& c : children_) {
    if (c->name == childName) return c.get();
    if (Widget* w = c->FindChild(childName)) return w;
  }
  return nullptr;
}

Scene* Widget::OwnerScene() const { return scene_; }

TweenRunner& Widget::Tweens() const { return scene_ ? scene_->Tweens() : Tween::Loose(); }

void Widget::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  if (it == sib.end() || it + 1 == sib.end()) return;  // not there, or last already
  // Rotating keeps the order of the others: moving A in A B C gives B C A.
  std::rotate(it, it + 1, sib.end());
  if (scene_) scene_->TreeChanged();  // the tree's order is the behaviours' order
}

bool Widget::ActiveInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->active_) return false;
  return true;
}

void Widget::SetActive(bool on) {
  if (active_ == on) return;
  // Under an inactive parent the flag changes but the widget's effective state does not, so no
  // behaviour is told. The flag takes effect when an ancestor is switched on.
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  active_ = on;
  if (scene_) scene_->TreeChanged();
  if (parentActive) NotifyHierarchyActive(on);
}

void Widget::NotifyHierarchyActive(bool nowActive) {
  // Only widgets whose own flag is set change state with their parent.
  for (auto& b : behaviours_) {
    if (!b->awoken) continue;  // not started yet: the scene runs Awake/OnEnable later
    if (nowActive) {
      if (b->enabled) b->OnEnable();
    } else {
      // Sequences stop even on a disabled behaviour; only the OnDisable call depends on enabled.
      b->StopAllSequences();
      if (b->enabled) b->OnDisable();
    }
  }
  if (nowActive && scene_) scene_->StartPending();
  for (auto& c : children_)
    if (c->active_) c->NotifyHierarchyActive(nowActive);
}

void Widget::AttachBehaviour(std::unique_ptr<Behaviour> b) {
  b->widget = this;
  behaviours_.push_back(std::move(b));
  if (scene_) {
    scene_->TreeChanged();
    scene_->StartPending();
  }
}

std::vector<std::unique_ptr<Widget>> Widget::DetachChildren() {
  auto out = std::move(children_);
  children_.clear();
  if (scene_) scene_->TreeChanged();
  for (auto& c : out) {
    c->parent_ = nullptr;
  }
  return out;
}

// Example: a parent 200 wide with pivot 0.5 and a left inset of 20 puts a Left anchor at -100 + 20
// = -80. Insets push inwards, so they are added at left and bottom and subtracted at right and
// top.
Vec2 Widget::AnchorOffset() const {
  if (!parent_) return {0, 0};
  const Vec2 ps = parent_->size;
  const Vec2 pp = parent_->pivot;
  float x = 0, y = 0;
  // Offsets are measured from the parent's pivot in its own rect space.
  // An edge of the screen means the safe area's edge, unless the widget is
  // art that runs under the notch.
  const bool edges = anchorX != AnchorX::Center || anchorY != AnchorY::Center;
  const Insets in = edges && !bleed ? parent_->ScreenInsets() : Insets{};
  switch (anchorX) {
    case AnchorX::Left:
      x = -ps.x * pp.x + in.left;
      break;
    case AnchorX::Center:
      x = ps.x * (0.5f - pp.x);
      break;
    case AnchorX::Right:
      x = ps.x * (1.0f - pp.x) - in.right;
      break;
  }
  switch (anchorY) {
    case AnchorY::Bottom:
      y = -ps.y * pp.y + in.bottom;
      break;
    case AnchorY::Center:
      y = ps.y * (0.5f - pp.y);
      break;
    case AnchorY::Top:
      y = ps.y * (1.0f - pp.y) - in.top;
      break;
  }
  return {x, y};
}

// Insets apply only if the climb through parent-sized layouts ends at the scene's root; a widget
// inside a smaller panel gets zeros, as that panel's edges are not the screen's.
Insets Widget::ScreenInsets() const {
  const Widget* w = this;
  while (w->parent_ && w->layout && w->layout->sizeOfParent) w = w->parent_;
  if (w->parent_ || !scene_ || scene_->Root() != w) return {};
  return scene_->insets;
}

Affine2 Widget::WorldTransform() const {
  // Each level maps into its parent's space: scale, rotate, then move by the
  // anchor and the local position.
  Affine2 m;
  for (const Widget* w = this; w; w = w->parent_) {
    float r = w->localEuler.z * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    float A = cs * w->localScale.x, C = -sn * w->localScale.y;
    float B = sn * w->localScale.x, D = cs * w->localScale.y;
    Vec2 an = w->AnchorOffset();
    Affine2 n;
    // The parent's matrix goes on the left, so the child's transform applies first. With no anchor
    // offset, a child at x 10 in a parent at x 5 scaled by 2 lands at 2 * 10 + 5 = 25.
    n.a = A * m.a + C * m.b;
    n.c = A * m.c + C * m.d;
    n.b = B * m.a + D * m.b;
    n.d = B * m.c + D * m.d;
    n.tx = A * m.tx + C * m.ty + w->localPosition.x + an.x;
    n.ty = B * m.tx + D * m.ty + w->localPosition.y + an.y;
    m = n;
  }
  return m;
}

Vec2 Widget::WorldToLocal(Vec2 p) const {
  std::vector<const Widget*> chain;
  for (const Widget* w = this; w; w = w->parent_) chain.push_back(w);
  // Undoes the outermost level first, and within each level the move, then the rotation, then the
  // scale: the exact reverse of WorldTransform.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Widget* w = *it;
    Vec2 a = w->AnchorOffset();
    float x = p.x - w->localPosition.x - a.x, y = p.y - w->localPosition.y - a.y;
    float r = -w->localEuler.z * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    float rx = x * c - y * s, ry = x * s + y * c;
    // A widget flattened to nothing on an axis (a card mid-turn) is a line:
    // only points on that line map inside it.
    auto unscale = [](float v, float scale) { return scale != 0 ? v / scale : (std::abs(v) < 0.5f ? 0.0f : 1e9f); };
    p = {unscale(rx, w->localScale.x), unscale(ry, w->localScale.y)};
  }
  return p;
}

Vec3 Widget::Position() const {
  Vec2 p = LocalToWorld({0, 0});
  return {p.x, p.y, localPosition.z};
}

void Widget::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 inParent;
  if (!parent_->WorldTransform().Invert({world.x, world.y}, inParent)) {
    localPosition.z = world.z;  // a parent scaled to nothing: no place maps back
    return;
  }
  // WorldTransform adds the anchor offset to the local position, so it is taken off here.
  Vec2 a = AnchorOffset();
  localPosition = {inParent.x - a.x, inParent.y - a.y, world.z};
}

// Multiplies axis by axis and ignores rotation, so a quarter-turned child still takes its parent's
// x scale on its own x.
Vec3 Widget::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Widget* w = this; w; w = w->parent_) {
    s.x *= w->localScale.x;
    s.y *= w->localScale.y;
    s.z *= w->localScale.z;
  }
  return s;
}

float Widget::WorldRotation() const {
  float r = 0;
  for (const Widget* w = this; w; w = w->parent_) r += w->localEuler.z;
  return r;
}

bool Widget::ContainsWorldPoint(Vec2 p) const {
  Vec2 l = WorldToLocal(p);
  float x0 = -size.x * pivot.x, y0 = -size.y * pivot.y;
  return l.x >= x0 && l.x <= x0 + size.x && l.y >= y0 && l.y <= y0 + size.y;
}

bool Widget::ContainsWorldPoint(Vec2 p, float minSide) const {
  const Vec3 s = LossyScale();
  if (minSide <= 0 || s.x == 0 || s.y == 0) return ContainsWorldPoint(p);
  const Vec2 l = WorldToLocal(p);
  // The minimum is in world units, so it is divided by the scale. A widget 40 wide at scale 0.5
  // with a minimum of 60 gets max(40, 120) = 120 local units, which is 60 in the world. The
  // absolute value covers mirrored widgets.
  const float w = std::max(size.x, minSide / std::abs(s.x)), h = std::max(size.y, minSide / std::abs(s.y));
  // The area grows evenly about the rectangle's centre, which is away from the local origin unless
  // the pivot is 0.5.
  const float cx = size.x * (0.5f - pivot.x), cy = size.y * (0.5f - pivot.y);
  return std::abs(l.x - cx) <= w * 0.5f && std::abs(l.y - cy) <= h * 0.5f;
}

Vec2 Widget::WorldCentre() const { return LocalToWorld({size.x * (0.5f - pivot.x), size.y * (0.5f - pivot.y)}); }

void Widget::SetText(const std::string& t) {
  if (!text) text.emplace();
  text->text = t;
}

const std::string& Widget::Text() const { return text ? text->text : kEmpty; }

void Widget::SetSprite(std::shared_ptr<Sprite> s) {
  if (!image) image.emplace();
  image->sprite = std::move(s);
  // A sprite set directly cancels an awaited one, so FillArrived cannot replace it later.
  image->arriving.clear();
}

void Widget::SetSprite(const std::string& resourcePath) {
  SetSprite(Resources::LoadSprite(resourcePath));
  // Must follow the call above, which clears the awaited path.
  if (!image->sprite && ContentStream::Arriving(resourcePath)) image->arriving = resourcePath;
}

bool Widget::FillArrived() {
  bool all = true;
  if (image && !image->arriving.empty()) {
    if (auto s = Resources::LoadSprite(image->arriving)) {
      // The size is read before the sprite is moved from; a sprite 128 wide makes the widget 64
      // wide.
      if (image->arrivingNativeSize) size = {s->Width() * 0.5f, s->Height() * 0.5f};
      image->sprite = std::move(s);
      image->arriving.clear();
    } else {
      all = false;
    }
  }
  // The recursive call stands first so that && cannot skip it: every child is tried even after one
  // is found still waiting.
  for (auto& c : children_) all = c->FillArrived() && all;
  return all;
}

void Widget::ArrivingSprites(std::vector<std::string>& out) const {
  if (image && !image->arriving.empty()) out.push_back(image->arriving);
  for (auto& c : children_) c->ArrivingSprites(out);
}

// Does nothing without a button or handler. Whether the widget is active is not checked here.
void Widget::Click() {
  if (button && button->onClick) button->onClick();
}
