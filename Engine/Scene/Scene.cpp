/*
 * Runs a tree of widgets and their behaviours through its life, and swaps one such tree for the
 * next. Frame drives it: UpdateAll fits the scene and starts and updates its behaviours, then
 * tweens, schedules and end-of-frame work run, then a slice of the scene being built ahead. A
 * pending switch comes last, outside the loops over behaviours. In a switch the canvas is set
 * before AwakeAll, and the first UpdateAll does the fitting ahead of the first Start. Changes to
 * the tree raise treeVersion_, which tells Listed when its two cached lists are stale.
 */
#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <functional>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/ContentStream.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Input.h"
#include "Engine/Tween/Tween.h"

// ---- Scene ------------------------------------------------------------------

Scene::Scene(std::string name)
    : name_(std::move(name)),
      tweens_(std::make_unique<TweenRunner>()),
      root_(std::make_unique<Widget>("")),
      minTouch_(Input::kMinTouch) {
  root_->size = canvas;
  root_->SetScene(this);
}

Scene::~Scene() {
  // Behaviours say goodbye while the tree still stands. The tree then goes by hand, because
  // byName_ is declared after root_ and would otherwise be destroyed before it, while Unregister
  // still looks names up there.
  DestroyAll();
  root_.reset();
}

Widget* Scene::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Scene::Register(Widget* w) {
  TreeChanged();
  if (w->name.empty()) return;
  byName_.emplace(w->name, w);  // the first of a name wins; the loader reports duplicates
}

void Scene::Unregister(Widget* w) {
  TreeChanged();
  auto it = byName_.find(w->name);
  // Only the widget that holds the name gives it up; a duplicate that goes leaves the first one
  // findable.
  if (it != byName_.end() && it->second == w) byName_.erase(it);
}

void Scene::Error(const std::string& message) {
  std::string line = "Scene " + name_ + ": " + message;
  // A message repeated every frame is kept and logged once, so errors grows only by new lines,
  // which is what UpdateAll watches for.
  if (std::find(errors.begin(), errors.end(), line) != errors.end()) return;
  errors.push_back(line);
  Log::Write(line);
}

namespace {

// Works from the top down: a child takes its parent's size before its own children are visited, so
// a chain of parent-sized widgets comes out right in one walk.
void FitSizes(Widget* w) {
  for (auto& c : w->Children()) {
    if (c->layout && c->layout->sizeOfParent) c->size = w->size;
    FitSizes(c.get());
  }
}

// The widget's own values, then its band's, then each overlay's.
void FitClass(Widget* w, const std::string& cls, const std::vector<std::string>& overlays) {
  if (w->layout && !w->layout->byClass.empty()) {
    WidgetLayout& l = *w->layout;
    // The values from before any class are saved once, on the first fit, and only for fields some
    // class changes. If the widget's x is 100 and one class makes it 40, a later fit to a class
    // without a pos puts 100 back.
    if (!l.own) {
      ClassValues own;
      for (const auto& [name, v] : l.byClass) {
        if (v.pos) own.pos = w->localPosition;
        if (v.scale) own.scale = w->localScale;
        if (v.size) own.size = w->size;
        if (v.anchorX) own.anchorX = w->anchorX;
        if (v.anchorY) own.anchorY = w->anchorY;
      }
      l.own = own;
    }
    std::vector<const ClassValues*> steps{&*l.own};
    if (auto it = l.byClass.find(cls); it != l.byClass.end()) steps.push_back(&it->second);
    for (const std::string& o : overlays)
      if (auto it = l.byClass.find(o); it != l.byClass.end()) steps.push_back(&it->second);
    for (const ClassValues* v : steps) {
      if (v->pos) w->localPosition = *v->pos;
      if (v->scale) w->localScale = *v->scale;
      if (v->size) w->size = *v->size;
      if (v->anchorX) w->anchorX = *v->anchorX;
      if (v->anchorY) w->anchorY = *v->anchorY;
    }
  }
  for (auto& c : w->Children()) FitClass(c.get(), cls, overlays);
}

}  // namespace

const ScreenClassTable& Scene::Classes() const {
  return ownClasses ? *ownClasses : SceneManager::Get().screenClasses.table;
}

void Scene::Fit() {
  fitted_ = true;
  const auto& game = SceneManager::Get().screenClasses;
  // The game can raise the least touch area but not lower it: with kMinTouch at 80, an answer of
  // 60 gives 80 and one of 110 gives 110.
  minTouch_ = game.minTouch ? std::max(Input::kMinTouch, game.minTouch()) : Input::kMinTouch;
  if (!usesScreenClass) return;
  overlays_.clear();
  if (game.overlaysNow)
    for (const std::string& o : game.overlaysNow())
      if (Classes().Has(o)) overlays_.push_back(o);
  const float ratio = game.ratio ? game.ratio() : (canvas.y > 0 ? canvas.x / canvas.y : 0);
  const ScreenClassTable::Band* band = Classes().Classify(ratio);
  screenClass_ = band ? band->name : std::string();
  if (band && band->logged) Log::Write(band->name);
  // Classes go first, as they may change the size of a widget whose children take their parent's
  // size.
  FitClass(root_.get(), screenClass_, overlays_);
  FitSizes(root_.get());
}

void Scene::SetCanvas(Vec2 c) {
  const bool changed = c.x != canvas.x || c.y != canvas.y;
  canvas = c;
  root_->size = c;
  // Done even for an unchanged canvas: a new scene already starts at 1280 by 720, but its
  // parent-sized widgets have not taken their sizes yet.
  FitSizes(root_.get());
  if (!changed || destroyed_) return;
  if (fitted_) Fit();
  for (Behaviour* b : AllBehaviours())
    if (b->started) b->OnCanvasChanged();
}

Rect Scene::SafeArea() const {
  // The world's origin is the middle of the canvas. On 1280 by 720 with insets of 40 left and 20
  // at the bottom, the area starts at (-600, -340) and measures 1240 by 700.
  return {-canvas.x / 2 + insets.left, -canvas.y / 2 + insets.bottom, canvas.x - insets.left - insets.right,
          canvas.y - insets.top - insets.bottom};
}

void Scene::SetInsets(Insets in) {
  if (in == insets) return;
  insets = in;
  if (destroyed_) return;
  if (fitted_) Fit();
  for (Behaviour* b : AllBehaviours())
    if (b->started) b->OnCanvasChanged();
}

namespace {
void Collect(Widget* w, std::vector<Behaviour*>& out, bool activeOnly) {
  if (activeOnly && !w->ActiveSelf()) return;
  for (auto& b : w->Behaviours()) out.push_back(b.get());
  for (auto& c : w->Children()) Collect(c.get(), out, activeOnly);
}
}  // namespace

const std::vector<Behaviour*>& Scene::Listed(Listing& l, bool activeOnly) {
  // The valid flag covers the first call, when the version numbers could agree by chance. The list
  // returned is rebuilt only by another call for the same Listing, so a loop over it is not
  // disturbed by TreeChanged.
  if (l.version != treeVersion_ || !l.valid) {
    l.list.clear();
    Collect(root_.get(), l.list, activeOnly);
    l.version = treeVersion_;
    l.valid = true;
  }
  return l.list;
}

std::vector<Behaviour*> Scene::AllBehaviours() const {
  std::vector<Behaviour*> out;
  Collect(root_.get(), out, false);
  return out;
}

Behaviour* Scene::Controller() const {
  for (Behaviour* b : AllBehaviours())
    if (b->IsController()) return b;
  return nullptr;
}

void Scene::AwakeAll() {
  // Every behaviour's declared widgets first, shown or hidden: a screen may
  // call on a hidden panel before that panel wakes.
  for (Behaviour* b : AllBehaviours())
    if (!b->resolved) b->ResolveDeclared();
  StartPending();
}

Widget* Scene::AddWidget(std::unique_ptr<Widget> w, Widget* parent) {
  Widget* added = (parent ? parent : root_.get())->AddChild(std::move(w));
  StartPending();
  return added;
}

void Scene::ShowErrors() {
  constexpr size_t kShown = 12;  // the log has every one
  std::string text;
  for (size_t i = 0; i < errors.size() && i < kShown; ++i) text += (i ? "\n" : "") + errors[i];
  // With 15 errors the panel shows 12 and then "(3 more in the log)".
  if (errors.size() > kShown) text += "\n(" + std::to_string(errors.size() - kShown) + " more in the log)";
  if (!errorPanel_) {
    auto w = std::make_unique<Widget>("SceneErrors");
    w->text.emplace();
    w->text->size = 22;
    w->text->wrap = true;
    w->text->align = TextAlign::Left;
    w->color = Color{1, 0.85f, 0.3f, 1};
    w->blocksTaps = true;  // nothing under it works as it should
    errorPanel_ = root_->AddChild(std::move(w));
  }
  errorPanel_->size = {canvas.x - 60, canvas.y - 60};
  errorPanel_->text->text = text;
  errorPanel_->SetAsLastSibling();
  errorsShown_ = errors.size();
}

void Scene::StartPending() {
  // Awake and OnEnable for every behaviour that is active and not yet awake,
  // in tree order. Start follows before the behaviour's first Update.
  std::vector<Behaviour*> list;
  Collect(root_.get(), list, true);
  for (Behaviour* b : list) {
    if (b->awoken || !b->widget->ActiveInHierarchy()) continue;
    // Set before Awake runs, because Awake may add or show a widget and so enter StartPending
    // again; this behaviour must not wake twice.
    b->awoken = true;
    if (!b->resolved) b->ResolveDeclared();  // one added after the scene started
    b->Awake();
    // Asked again after Awake, which may have disabled the behaviour or hidden its widget.
    if (b->enabled && b->widget->ActiveInHierarchy()) b->OnEnable();
  }
}

void Scene::UpdateAll() {
  if (!fitted_) Fit();  // where each screen used to fit itself: after every Awake, before any Start
  // Both loops use this one list. The conditions are tested again for each behaviour, since one
  // that ran earlier may have disabled or hidden a later one.
  const std::vector<Behaviour*>& list = Listed(active_, true);
  for (Behaviour* b : list) {
    if (!b->awoken || b->started || !b->enabled || !b->widget->ActiveInHierarchy()) continue;
    b->started = true;
    b->Start();
  }
  // Comes after the Starts, so that errors from loading, Awake and Start are on show in the first
  // frame.
  if (errors.size() != errorsShown_) ShowErrors();
  const bool back = Input::BackPressed();
  for (Behaviour* b : list) {
    if (!b->started || !b->enabled || !b->widget->ActiveInHierarchy()) continue;
    if (back && b->IsController()) b->OnBack();
    b->Update();
  }
}

void Scene::EndOfFrameAll() {
  for (Behaviour* b : Listed(all_, false))
    if (b->awoken) b->RunSchedule(true);
}

void Scene::RunSchedulesAll() {
  // Uses the full list, so a behaviour that has woken keeps its sequences and invokes running
  // while its widget is hidden.
  for (Behaviour* b : Listed(all_, false))
    if (b->awoken) b->RunSchedule(false);
}

void Scene::DestroyAll() {
  if (!root_ || destroyed_) return;
  // Set first, so that a second call does nothing and canvas or inset changes are no longer passed
  // on. Two passes follow: every OnDisable is over before the first OnDestroy.
  destroyed_ = true;
  auto list = AllBehaviours();
  for (Behaviour* b : list) {
    b->StopAllSequences();
    b->CancelInvoke();
    if (b->awoken && b->enabled && b->widget->ActiveInHierarchy()) b->OnDisable();
  }
  for (Behaviour* b : list)
    if (b->awoken) b->OnDestroy();
}

// ---- SceneManager -----------------------------------------------------------

SceneManager* NewPart(SceneManager*) { return new SceneManager; }
void FreePart(SceneManager* p) {
  p->Shutdown();
  delete p;
}

SceneManager& SceneManager::Get() { return *Services::Current().scenes; }

const std::string& SceneManager::CurrentName() const {
  static const std::string none;
  return current_ ? current_->Name() : none;
}

void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::BuildAhead(const std::string& name) {
  // Asking again for the same scene keeps what is already built; another name starts afresh, and
  // an empty one just drops the build.
  if (name == aheadName_) return;
  aheadName_ = name;
  aheadPassed_ = 0;
  ahead_.reset();
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> next;
  if (!aheadName_.empty() && name == aheadName_) {
    if (ahead_) next = ahead_->Take();
    ahead_.reset();
    aheadName_.clear();
  } else if (!aheadName_.empty() && ++aheadPassed_ > 1) {
    // The first change to some other scene makes the count 1 and keeps the build; a second makes
    // it 2 and ends up here.
    ahead_.reset();
    aheadName_.clear();
  }
  if (!next) next = SceneLoader::Load(name);
  if (!next) {
    Log::Write("Scene not found: " + name);
    // Nothing of the running scene has been touched yet, so it carries on after a failed load.
    return false;
  }
  if (current_) {
    current_->DestroyAll();
    current_.reset();
  }
  Tween::Loose().StopAll();  // the old scene's own tweens ended with it
  // By now the old scene has let go of its art and the new one holds its own.
  Resources::ReleaseUnused();
  current_ = std::move(next);
  current_->SetCanvas(canvas_);
  // Set directly, without SetInsets: the scene is not fitted and nothing has started, so there is
  // nobody to tell.
  current_->insets = insets_;
  current_->AwakeAll();
  arrivalsSeen_ = -1;
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

void SceneManager::Frame() {
  if (current_) {
    Scene* s = current_.get();
    // Pictures that were still on their way (the web) are put in as soon as
    // they are in, on whatever screen shows them.
    if (const int arrived = ContentStream::Arrivals(); arrived != arrivalsSeen_) {
      arrivalsSeen_ = arrived;
      s->Root()->FillArrived();
    }
    s->UpdateAll();
    s->Tweens().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    Tween::Loose().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    s->RunSchedulesAll();
    s->EndOfFrameAll();
  }
  if (!aheadName_.empty()) {
    if (!ahead_ && ContentStream::Need({}, aheadName_) >= 1.0f) ahead_ = std::make_unique<SceneBuild>(aheadName_);
    if (ahead_ && !ahead_->Done()) ahead_->Step(kAheadSlice);
  }
  // A scene whose art is still on its way (the web) opens once it is in;
  // the page fetches it first meanwhile.
  if (!pending_.empty() && ContentStream::Need({}, pending_) >= 1.0f) {
    std::string name = std::move(pending_);
    // Emptied before the load, so that a LoadScene asked for while the new scene wakes is kept and
    // looked at next frame.
    pending_.clear();
    LoadSceneNow(name);
  }
}

void SceneManager::SetCanvas(Vec2 c) {
  canvas_ = c;
  if (current_) current_->SetCanvas(c);
}

void SceneManager::SetInsets(Insets in) {
  insets_ = in;
  if (current_) current_->SetInsets(in);
}

void SceneManager::Shutdown() {
  ahead_.reset();
  aheadName_.clear();
  if (current_) {
    current_->DestroyAll();
    current_.reset();
  }
  // Cleared after DestroyAll, in case a behaviour asked for another scene on its way out.
  pending_.clear();
  Tween::Loose().StopAll();
}
