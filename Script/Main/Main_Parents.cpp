/*
 * Draws one child's progress from a single report and lets a parent move between children, hear a
 * missed word, change the notebook option or save the page as a picture. Start readies the widgets
 * and picks the current profile, then Fill loads report_ for ChildId and the smaller fill methods
 * write it into the page. They all read that shared copy, so ChildId has to be set before Fill
 * runs, and a change of child means filling again. The tap handlers do nothing unless the page is
 * in Standby.
 */
#include "Script/Main/Main_Parents.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/Profiles.h"
#include "Script/Tool/Tool_Voice.h"
#include "Script/UI/UI_ProfileChooser.h"

REGISTER_BEHAVIOUR(Main_Parents)

namespace {

using T = Text_Screens::Id;

// Stars 0..3 as the map's colours grow warmer.
const Color kStarColors[4] = {
    {0.902f, 0.867f, 0.827f, 1}, {0.965f, 0.867f, 0.549f, 1}, {0.949f, 0.722f, 0.267f, 1}, {0.878f, 0.482f, 0.133f, 1}};
// Thirty days, 9 apart, run from -130.5 to 130.5 (-130.5 + 29 * 9), so the plot is centred on x =
// 0; its heights run from -40 up to 36.
constexpr float kPlotLeft = -130.5f, kPlotStep = 9, kPlotBottom = -40, kPlotHeight = 76;

// Passing through a number drops the leading zero, so "2026-01-05" gives "1/5". Text shorter than
// a full date comes back unchanged; anything longer needs digits in the month and day places, or
// std::stoi throws.
std::string MonthDay(const std::string& date) {
  // "2026-12-24" -> "12/24"
  if (date.size() < 10) return date;
  return std::to_string(std::stoi(date.substr(5, 2))) + "/" + std::to_string(std::stoi(date.substr(8, 2)));
}

}  // namespace

Main_Parents::Main_Parents() : Screen("blackfade") {
  Bind("ExitParents", &Main_Parents::ExitParents);
  Bind("TapMissed", &Main_Parents::TapMissed);
  Bind("TapChildPrev", &Main_Parents::TapChildPrev);
  Bind("TapChildNext", &Main_Parents::TapChildNext);
  Bind("TapSavePicture", &Main_Parents::TapSavePicture);
  Bind("TapLetGo", &Main_Parents::TapLetGo);
}

std::string Main_Parents::Say(Text_Screens::Id id) { return Text_Screens::Get(id); }

// Rounds up: 1 to 60 seconds give 1, 61 give 2. Zero and negative times give 0.
int Main_Parents::Minutes(int seconds) { return seconds <= 0 ? 0 : (seconds + 59) / 60; }

void Main_Parents::Start() {
  if (!AllFound()) return;
  // The cells are looked up once by name, row (mode) first and then stage, from StarCell0_0 to
  // StarCell3_39. FillStars passes over an entry that is null.
  for (size_t m = 0; m < starCells_.size(); ++m)
    for (size_t s = 0; s < starCells_[m].size(); ++s)
      starCells_[m][s] = Find("StarCell" + std::to_string(m) + "_" + std::to_string(s));
  // On a phone the notebook option is a tall box beside the page: its
  // sentence wraps there instead of shrinking.
  if (GameData::IsPhone() && LetGoText->text) LetGoText->text->wrap = true;
  KeepClearOfHomeBar();
  StartMusic(BG_AudioPlayer);
  // Fill reads ChildId, so this comes first; the page opens on the profile in use, already filled
  // when the opening fade starts.
  ChildId = Profiles::Current();
  Fill();
  StartSequence("InScene", OpenAfterFade(0.3));
}

void Main_Parents::OnCanvasChanged() {
  if (!AllFound()) return;
  KeepClearOfHomeBar();
}

// The page fills the screen's height with its type at the least size, so a
// home bar under the notebook option has no room to give: there the option's
// pill grows a little thinner and rises above the bar, and the stars and the
// panels above them close up their spare room. (A phone's own layout puts
// the option beside the page.)
void Main_Parents::KeepClearOfHomeBar() {
  const float bar = GetScene()->insets.bottom;
  if (bar <= 0 || GameData::IsPhone()) return;
  constexpr float kPill = 68, kMargin = 12;
  const float bottom = -GetScene()->canvas.y / 2;
  LetGoBtn->size.y = kPill;
  LetGoText->localPosition.y = 5;
  // The position is the pill's middle, hence the half height. On a canvas 720 high with a bar of
  // 20 the lowest middle is -360 + 20 + 12 + 34 = -294. The max only raises the pill: one that
  // already stands higher stays put.
  LetGoBtn->localPosition.y = std::max(LetGoBtn->localPosition.y, bottom + bar + kMargin + kPill / 2);
  // The same tops, less room under the missed words and the legend.
  for (Widget* panel : {ChartPanel.get(), MissedPanel.get()}) {
    // These are fixed values, not steps from the present ones, so running again on every canvas
    // change does not shrink the panels further.
    panel->size.y = 222;
    panel->localPosition.y = 1;
  }
  for (Widget* key : {LegendRounds.get(), LegendKnown.get()}) key->localPosition.y = -71;
  StarsPanel->size.y = 134;
  StarsPanel->localPosition.y = -181;
}

void Main_Parents::Fill() {
  report_ = ParentsReport::For(ChildId, Device::Today());
  const HistorySummary& s = report_.summary;
  PageTitle->SetText(Say(T::ParentsTitle) + " · For parents");
  // The report's own name comes first, then the profile's, and a general word for a child if the
  // profile is not found either.
  std::string name = report_.name;
  if (name.empty()) {
    const ProfileInfo* p = Profiles::Find(ChildId);
    name = p ? UI_ProfileChooser::NameOf(*p) : Say(T::ParentsChild);
  }
  ChildName->SetText(name);
  const bool several = Profiles::List().size() > 1;
  ChildPrev->SetActive(several);
  ChildNext->SetActive(several);

  NumMet->SetText(std::to_string(s.met));
  NumKnown->SetText(std::to_string(s.known));
  NumPractise->SetText(std::to_string(report_.toPractise));
  NumLearned->SetText(std::to_string(s.learned));
  CapMet->SetText(Say(T::ParentsMet) + "\nWords met");
  CapKnown->SetText(Say(T::ParentsKnown) + "\nWords known");
  CapPractise->SetText(Say(T::ParentsToPractise) + "\nTo practise");
  CapLearned->SetText(Say(T::ParentsLearned) + "\nLearned");
  // The bar: known, then the notebook's words, out of every word met (a
  // notebook from before the history may hold words the history never saw).
  int practising = 0, unseen = 0;
  // A notebook word without history counts twice here: as unseen, which widens the total, and as
  // still to practise. A word with a streak of 2 or more is left out of the practising part.
  for (const auto& [w, meaning] : report_.meanings) {
    auto it = s.words.find(w);
    if (it == s.words.end()) ++unseen;
    if (it == s.words.end() || it->second.streak < 2) ++practising;
  }
  // At least 1, so a child with no words does not divide by zero. With 50 met, 2 unseen, 30 known
  // and 9 practising the total is 52; on a bar 520 wide the parts are 300 and 90.
  const int total = std::max(1, s.met + unseen);
  const float width = WordBar->size.x;
  BarKnown->size.x = width * static_cast<float>(s.known) / static_cast<float>(total);
  // The second part begins where the first ends, so BarKnown needs its width before this line.
  // With the widths above it starts at -260 + 300 = 40.
  BarPractise->localPosition.x = -width / 2 + BarKnown->size.x;
  BarPractise->size.x = width * static_cast<float>(practising) / static_cast<float>(total);

  FillChart();
  FillStars();
  FillMissed();
  TimeText->SetText(Say(T::ParentsPlayedToday) + std::to_string(Minutes(s.secondsToday)) +
                    Say(T::ParentsMinutesThisWeek) + std::to_string(Minutes(s.secondsThisWeek)) +
                    Say(T::ParentsMinutes) + "\nToday " + std::to_string(Minutes(s.secondsToday)) + " min, this week " +
                    std::to_string(Minutes(s.secondsThisWeek)) + " min");
  ShowLetGo();
  SavePictureText->SetText(Say(T::ParentsSavePicture) + "\nSave picture");
}

void Main_Parents::FillChart() {
  const HistorySummary& s = report_.summary;
  ChartTitle->SetText(Say(T::ParentsLast30Days) + " · Last 30 days");
  LegendRoundsText->SetText(Say(T::ParentsRoundsADay) + "\nRounds a day");
  LegendKnownText->SetText(Say(T::ParentsKnown) + "\nWords known");
  // Rounds and known words each have their own scale, so a bar and a dot at the same height do not
  // mean the same number. The floor of 1 keeps a month of zeros from dividing by zero. The loops
  // below index 30 days, so the report's lists must hold that many.
  const int maxRounds = std::max(1, *std::max_element(s.roundsPerDay.begin(), s.roundsPerDay.end()));
  const int maxKnown = std::max(1, *std::max_element(s.knownPerDay.begin(), s.knownPerDay.end()));
  ChartMaxRounds->SetText(std::to_string(maxRounds));
  ChartMaxKnown->SetText(std::to_string(maxKnown));
  ChartFrom->SetText(MonthDay(s.dates.front()));
  ChartTo->SetText(MonthDay(s.dates.back()));
  std::array<Vec3, 30> dots{};
  for (int i = 0; i < 30; ++i) {
    const float x = kPlotLeft + kPlotStep * static_cast<float>(i);
    DayBar[i]->localPosition = {x, kPlotBottom, 0};
    // With 8 rounds on the busiest day, a day of 4 stands 76 * 4 / 8 = 38 high.
    DayBar[i]->size = {7, kPlotHeight * static_cast<float>(s.roundsPerDay[i]) / static_cast<float>(maxRounds)};
    DayBar[i]->SetActive(s.roundsPerDay[i] > 0);
    dots[i] = {x, kPlotBottom + kPlotHeight * static_cast<float>(s.knownPerDay[i]) / static_cast<float>(maxKnown), 0};
    KnownDot[i]->localPosition = dots[i];
  }
  // The line between the days: each piece a thin bar turned to join two dots.
  for (int i = 0; i < 29; ++i) {
    // For dots 9 apart and 12 up, the piece is 15 + 1.5 long, turned about 53 degrees and placed
    // at their midpoint. The extra 1.5 carries it a little past both dots, so neighbouring pieces
    // meet without a gap.
    const float dx = dots[i + 1].x - dots[i].x, dy = dots[i + 1].y - dots[i].y;
    KnownLine[i]->localPosition = {(dots[i].x + dots[i + 1].x) / 2, (dots[i].y + dots[i + 1].y) / 2, 0};
    KnownLine[i]->size = {std::sqrt(dx * dx + dy * dy) + 1.5f, 3};
    KnownLine[i]->localEuler = {0, 0, std::atan2(dy, dx) * 180.0f / 3.14159265f};
  }
}

void Main_Parents::FillStars() {
  static constexpr T kNames[] = {T::ParentsModePicture, T::ParentsModeLetters, T::ParentsModeSpelling,
                                 T::ParentsModeListening};
  static const char* const kEn[] = {"Picture", "Letters", "Spelling", "Listening"};
  for (size_t m = 0; m < 4; ++m) {
    ModeName[m]->SetText(Say(kNames[m]) + " " + kEn[m]);
    // The star count is used directly as an index into kStarColors, so it must stay within 0 to 3.
    for (size_t s = 0; s < 40; ++s)
      if (Widget* cell = starCells_[m][s]) cell->color = kStarColors[report_.stars[m][s]];
  }
  StarsKey->SetText(Say(T::ParentsStars) + "\n0–3 stars");
}

void Main_Parents::FillMissed() {
  const auto& missed = report_.summary.mostMissed;
  MissedTitle->SetText(Say(T::ParentsMissedMost) + " · Missed most");
  NoMissed->SetActive(missed.empty());
  NoMissed->SetText(Say(T::ParentsNoMissed) + "\nNo missed words yet");
  for (size_t i = 0; i < Missed.size(); ++i) {
    // Slots past the end of the list are switched off each time, since the child shown before may
    // have had more missed words.
    const bool shown = i < missed.size();
    Missed[i]->SetActive(shown);
    if (!shown) continue;
    const std::string& word = missed[i].first;
    // A name of two words takes two lines under a smaller picture.
    std::string label = word;
    // Only the label gets the line break; the picture below is still looked up by the unchanged
    // word, space included.
    std::replace(label.begin(), label.end(), ' ', '\n');
    const bool twoLines = label != word;
    MissedWord[i]->SetText(label);
    MissedWord[i]->localPosition.y = twoLines ? -11.0f : -28.0f;
    MissedWord[i]->size.y = twoLines ? 46.0f : 24.0f;
    MissedPic[i]->localPosition.y = twoLines ? 26.0f : 12.0f;
    MissedPic[i]->size = twoLines ? Vec2{28, 28} : Vec2{48, 48};
    MissedCount[i]->SetText("×" + std::to_string(missed[i].second));
    auto pic = Resources::LoadSprite("LoadImage/word/" + word);
    // A word without a picture hides the slot's image, which could otherwise still show the
    // previous child's word.
    MissedPic[i]->SetActive(pic != nullptr);
    if (pic) MissedPic[i]->SetSprite(pic);
  }
}

void Main_Parents::ShowLetGo() {
  // Zero means words stay in the notebook; any other value is the number of right replays after
  // which a word leaves.
  if (report_.letGo == 0) {
    LetGoText->SetText(Say(T::ParentsNotebookKeeps) + "\nNotebook: words stay (tap to change)");
  } else {
    const std::string n = std::to_string(report_.letGo);
    LetGoText->SetText(Say(T::ParentsNotebookLetGoBefore) + n + Say(T::ParentsNotebookLetGoAfter) +
                       "\nA word leaves the notebook once it is answered right in " + n + " notebook replays");
  }
}

void Main_Parents::TapLetGo() {
  if (!Standby()) return;
  PlaySE("SE_turn");
  const int next = ParentsReport::NextLetGo(report_.letGo);
  // The copy in report_ changes only when storing succeeds, so the label keeps showing the setting
  // in force.
  if (ParentsReport::SetLetGo(ChildId, next)) report_.letGo = next;
  Log::Write("NotebookLetGo=" + std::to_string(report_.letGo) + " (profile " + std::to_string(ChildId) + ")");
  ShowLetGo();
}

void Main_Parents::TapMissed(int index) {
  if (!Standby()) return;
  const auto& missed = report_.summary.mostMissed;
  // The slot number comes from the tapped widget and may lie beyond a list shorter than the ten
  // slots.
  if (index < 0 || index >= static_cast<int>(missed.size())) return;
  if (auto clip = Tool_Voice::Load(missed[index].first)) Voice_AudioPlayer->PlayOneShot(clip);
}

void Main_Parents::SwitchChild(int step) {
  if (!Standby()) return;
  const auto& list = Profiles::List();
  if (list.size() < 2) return;
  size_t at = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == ChildId) at = i;
  const int n = static_cast<int>(list.size());
  // Adding n before the remainder keeps it from going negative: with three children, stepping back
  // from 0 gives (0 - 1 + 3) % 3 = 2. If ChildId is not in the list, counting starts from the
  // first child.
  at = static_cast<size_t>((static_cast<int>(at) + step + n) % n);
  ChildId = list[at].id;
  PlaySE("SE_Flip");
  Fill();
}

void Main_Parents::TapChildPrev() { SwitchChild(-1); }
void Main_Parents::TapChildNext() { SwitchChild(1); }

void Main_Parents::TapSavePicture() {
  if (!Standby()) return;
  PlaySE("SE_Press2");
  // The page without its own buttons, as a teacher would want it.
  BackBtn->SetActive(false);
  SavePicture->SetActive(false);
  // The two buttons must be hidden before this call and are shown again right after it, whether or
  // not a picture was saved.
  const std::string path = ParentsReport::SavePicture(GetScene(), ChildId);
  BackBtn->SetActive(true);
  SavePicture->SetActive(true);
  // After a failed save LastPicture keeps the path of the last one that worked.
  if (!path.empty()) LastPicture = path;
  Log::Write(path.empty() ? "Parents: the picture could not be saved" : "Parents: picture saved to " + path);
  // The button says how it went, then goes back to what it does.
  SavePictureText->SetText(path.empty() ? Say(T::ParentsNotSaved) + "\nNot saved" : Say(T::ParentsSaved) + "\nSaved");
  Invoke("SavePictureText", 2.0f, [this] { SavePictureText->SetText(Say(T::ParentsSavePicture) + "\nSave picture"); });
}

void Main_Parents::ExitParents() {
  if (!Standby()) return;
  LeaveWithSound("SE_Flip", 0.5, ReturnScene);
}

void Main_Parents::DescribeState(nlohmann::json& j) const {
  const HistorySummary& s = report_.summary;
  j["MyProcess"] = ProcessName(MyProcess);
  j["ChildId"] = ChildId;
  j["Met"] = s.met;
  j["Known"] = s.known;
  j["ToPractise"] = report_.toPractise;
  j["Learned"] = s.learned;
  j["Dates"] = s.dates;
  j["RoundsPerDay"] = s.roundsPerDay;
  j["KnownPerDay"] = s.knownPerDay;
  j["SecondsToday"] = s.secondsToday;
  j["SecondsThisWeek"] = s.secondsThisWeek;
  // Starting from an array makes an empty list come out as [] and not null; each entry is a pair
  // such as ["cat", 3].
  nlohmann::json missed = nlohmann::json::array();
  for (const auto& [w, n] : s.mostMissed) missed.push_back({w, n});
  j["MostMissed"] = missed;
  j["LetGo"] = report_.letGo;
  j["LastPicture"] = LastPicture;
}
