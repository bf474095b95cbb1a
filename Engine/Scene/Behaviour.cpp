/*
 * Runs a behaviour's timed sequences and delayed calls, and finds the widgets it names.
 * StartSequence and the Invoke calls append to two lists, and RunSchedule walks them, resuming the
 * sequences and calling the functions that are due. Code run from there may start or stop entries
 * in the same lists, so stepping_ holds off removal while they are being walked. Lookups go
 * through the owning scene, which also receives the errors; without a scene they go to the log. A
 * process-wide table at the end creates behaviours from their type names.
 */
#include "Engine/Scene/Behaviour.h"

#include "Engine/Res/Resources.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Scene/Scene.h"

// ---- Behaviour ------------------------------------------------------------

Behaviour::~Behaviour() = default;

Scene* Behaviour::GetScene() const { return widget ? widget->OwnerScene() : nullptr; }

const std::string& Behaviour::ScreenClassName() const {
  // A reference is returned, so the no-scene case needs an empty string that outlives the call.
  static const std::string none;
  Scene* s = GetScene();
  return s ? s->ScreenClassName() : none;
}

const std::vector<std::string>& Behaviour::ScreenOverlays() const {
  static const std::vector<std::string> none;
  Scene* s = GetScene();
  return s ? s->ScreenOverlays() : none;
}

// A sequence may start or stop others, or itself, while it runs: one that
// is executing is never destroyed, only marked.
void Behaviour::ResumeRunning(Running* r) {
  ++r->executing;
  r->seq.Resume();
  --r->executing;
  if (r->cancelled) r->seq.Reset();
}

void Behaviour::Compact() {
  // An entry still executing stays even when cancelled, because a ResumeRunning further up the
  // call stack holds a pointer to it.
  std::erase_if(sequences_, [](auto& r) { return r->executing == 0 && (r->cancelled || !r->seq.Valid() || r->seq.Done()); });
}

// The name need not be unique: a second sequence under the same name runs beside the first, and
// StopSequence stops both.
void Behaviour::StartSequence(const std::string& name, Seq seq) {
  if (!seq.Valid()) return;
  auto r = std::make_unique<Running>();
  r->name = name;
  r->seq = std::move(seq);
  r->id = nextId_++;
  Running* raw = r.get();
  // The list holds pointers, so raw stays good when the sequence starts others and the list
  // reallocates.
  sequences_.push_back(std::move(r));
  // Run at once until the first wait, so a tap reacts in the same frame.
  ResumeRunning(raw);
  // RunSchedule walks the list by index, and a removal now would shift entries under it; it
  // compacts after its own loop.
  if (!stepping_) Compact();
}

void Behaviour::Cancel(Running* r) {
  if (r->executing > 0)
    r->cancelled = true;  // ends at its next wait
  else
    r->seq.Reset();
}

void Behaviour::StopSequence(const std::string& name) {
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i]->name == name) Cancel(sequences_[i].get());
  if (!stepping_) Compact();
}

void Behaviour::StopAllSequences() {
  for (size_t i = 0; i < sequences_.size(); ++i) Cancel(sequences_[i].get());
  if (!stepping_) Compact();
}

bool Behaviour::IsRunning(const std::string& name) const {
  // A cancelled sequence counts as stopped at once, though its code may still be running up to its
  // next wait.
  return std::any_of(sequences_.begin(), sequences_.end(),
                     [&](auto& r) { return r->name == name && !r->cancelled && r->seq.Valid() && !r->seq.Done(); });
}

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  invokes_.push_back({name, Time::time() + delay, -1.0f, std::move(fn), nextId_++});
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn) {
  // A negative period marks a one-time call, so the lower bound keeps a repeating call from being
  // taken for one.
  invokes_.push_back({name, Time::time() + delay, std::max(period, 0.001f), std::move(fn), nextId_++});
}

void Behaviour::CancelInvoke(const std::string& name) {
  // The function is only cleared, since this may be called from inside RunSchedule's loop; the
  // entry is erased at the end of that pass.
  for (auto& i : invokes_)
    if (i.name == name) i.fn = nullptr;
}

void Behaviour::CancelInvoke() {
  for (auto& i : invokes_) i.fn = nullptr;
}

bool Behaviour::IsInvoking(const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& i) { return i.name == name && i.fn; });
}

bool Behaviour::CallHandler(const std::string& name, std::optional<int> arg) {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return false;
  auto fn = it->second;  // the handler may rebind itself
  fn(arg);
  return true;
}

Widget* Behaviour::FindOptional(const std::string& name) {
  Scene* s = GetScene();
  return s ? s->Find(name) : nullptr;
}

Widget* Behaviour::Find(const std::string& name) { return LookupWidget(RefName(name), Need::Required); }

AudioPlayer* Behaviour::FindPlayer(const std::string& name) { return LookupPlayer(RefName(name), Need::Required); }

namespace {
bool IsPart(const std::string& name, const std::string& part) {
  if (name == part) return true;
  // For part "Box", "YesNo.Box" matches: the last three characters agree and the one before them
  // is a dot. "YesNoBox" fails on the dot, and ".Box" is too short, as something must precede the
  // dot.
  return name.size() > part.size() + 1 && name.compare(name.size() - part.size(), part.size(), part) == 0 &&
         name[name.size() - part.size() - 1] == '.';
}

// Direct children are all tested before any is descended into. After that each child's whole
// subtree is searched in turn, so a deep match under the first child wins over a shallower one
// under the second.
Widget* FindBelow(const Widget* root, const std::string& part) {
  for (auto& c : root->Children())
    if (IsPart(c->name, part)) return c.get();
  for (auto& c : root->Children())
    if (Widget* w = FindBelow(c.get(), part)) return w;
  return nullptr;
}
}  // namespace

Widget* Behaviour::FindPart(const std::string& part) const { return widget ? FindBelow(widget, part) : nullptr; }

Widget* Behaviour::LookupWidget(const RefName& n, Need need) {
  Widget* w = n.panelPart ? FindPart(n.name) : FindOptional(n.name);
  if (!w && need == Need::Required) ReportMissing(n, "");
  return w;
}

AudioPlayer* Behaviour::LookupPlayer(const RefName& n, Need need) {
  Widget* w = LookupWidget(n, need);
  // A missing widget was already dealt with by LookupWidget, so only a widget without a player is
  // reported here.
  if (w && !w->audio) {
    std::string msg = ClassName() + ": widget '" + w->name + "' has no audio player";
    if (Scene* s = GetScene()) s->Error(msg);
    else Log::Write(msg);
  }
  return w ? w->audio.get() : nullptr;
}

void Behaviour::ResolveDeclared() {
  resolved = true;
  allFound_ = true;
  for (auto& find : declared_) allFound_ = find() && allFound_;  // every one, so each missing one is reported
}

void Behaviour::ReportMissing(const RefName& n, const std::string& what) {
  std::string msg = n.panelPart ? ClassName() + " on '" + (widget ? widget->name : std::string("?")) +
                                      "': missing part '" + n.name + what + "'"
                                : ClassName() + ": missing widget '" + n.name + what + "'";
  if (Scene* s = GetScene())
    s->Error(msg);
  else
    Log::Write(msg);
}

namespace {
constexpr double kEps = 1e-6;
}

void Behaviour::RunSchedule(bool endOfFrame) {
  if (stepping_) return;
  stepping_ = true;
  // Sequences: resume those whose wait has ended. Sequences started while
  // stepping are appended and looked at on their own merits.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    Running* r = sequences_[i].get();
    if (r->cancelled || !r->seq.Valid() || r->seq.Done() || (r->executing > 0)) continue;
    auto& st = r->seq.State();
    bool due = false;
    switch (st.kind) {
      case WaitKind::GameTime: due = !endOfFrame && Time::time() + kEps >= st.resumeAt; break;
      case WaitKind::RealTime: due = !endOfFrame && Time::realtime() + kEps >= st.resumeAt; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      // Here resumeAt is compared with the frame count, strictly: with 7, the sequence is due from
      // frame 8.
      case WaitKind::NextFrame: due = !endOfFrame && static_cast<double>(Time::frameCount()) > st.resumeAt; break;
    }
    if (due) ResumeRunning(r);
  }
  stepping_ = false;
  Compact();
  stepping_ = true;
  if (!endOfFrame) {
    // Indexed, with the size read anew each time, because a called function may add entries; one
    // added with no delay fires in this same pass.
    for (size_t i = 0; i < invokes_.size(); ++i) {
      if (!invokes_[i].fn || Time::time() + kEps < invokes_[i].at) continue;
      // A copy, since the call may reallocate the list or clear this entry's function while it
      // runs.
      auto fn = invokes_[i].fn;
      // The entry is updated before the call, so a one-time function may invoke its own name again
      // and IsInvoking no longer counts the old entry.
      if (invokes_[i].period < 0)
        invokes_[i].fn = nullptr;
      else
        invokes_[i].at += invokes_[i].period;
      fn();
    }
    std::erase_if(invokes_, [](auto& i) { return !i.fn; });
  }
  stepping_ = false;
}

// ---- Registry ---------------------------------------------------------------

namespace {
// Filled before main by REGISTER_BEHAVIOUR and only read afterwards: which
// behaviour types exist is a fact of the program, not of one game.
std::map<std::string, BehaviourRegistry::Factory>& Factories() {
  // Built on first use, so registrations running before main find it ready whichever source file
  // is initialised first.
  static std::map<std::string, BehaviourRegistry::Factory> f;
  return f;
}
}  // namespace

// Registering a type name again replaces the earlier factory.
void BehaviourRegistry::Register(const std::string& type, Factory f) { Factories()[type] = std::move(f); }

std::unique_ptr<Behaviour> BehaviourRegistry::Create(const std::string& type) {
  auto it = Factories().find(type);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

bool BehaviourRegistry::Known(const std::string& type) { return Factories().count(type) > 0; }
