// Every screen and panel at the six screen widths, against the rules of
// docs/look.md that a program can check: each control a child can tap takes
// taps over at least 80 x 80 units around its centre and no other control
// takes them there; no label's text is drawn outside its rectangle or under
// the small size; nothing tappable or titled is cut by the screen's edge; no
// control straddles the border of the panel it sits on; and every character
// stands on the ground of the picture behind it, never on its sky or sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "Engine/Core/ContentStream.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/Profiles.h"
#include "Script/Data/VocabularyData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/QuizRound.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_ResultPage.h"
#include "Script/UI/UI_YesNoView.h"
#include "support/Harness.h"

namespace {

// Each state is driven in a harness of its own: the set-up functions fill the shared game data and
// preferences, start a scene and tap through to a panel. The widget tree is then flattened and
// either probed with hit tests at each button or measured label by label. The set-ups write to
// global data, so the harness has to be built before a state runs and the values stored before its
// scene starts.
constexpr int kWidths[] = {960, 1080, 1152, 1280, 1440, 1560};

// The name ends up in failure messages and screenshot file names. The function gets a harness with
// no scene started by the test, and must leave the screen ready to be measured.
struct State {
  const char* name;
  std::function<void(Harness&)> go;
};

// Runs harness commands in order. A reply with an "error" entry fails the test, but the lines
// after it still run, so one missed tap may bring further failures with it.
void Go(Harness& h, std::initializer_list<const char*> lines) {
  for (const char* l : lines) {
    auto j = h.Cmd(l);
    EXPECT_FALSE(j.contains("error")) << l << ": " << j.dump();
  }
}

// Waits at most 600 frames and returns without complaint if no question comes, so a caller that
// depends on the round must check for itself.
void UntilQuestion(Harness& h) {
  for (int i = 0; i < 600; ++i) {
    // The cast gives null when the controller is not a quiz round, which simply counts as not
    // ready yet.
    auto* q = dynamic_cast<QuizRound*>(h.CurrentScene()->Controller());
    if (q && q->MyProcess == QuizRound::Process::Question) break;
    h.Frames(1);
  }
  h.Wait(0.5);
}

void Quiz(Harness& h, const char* scene, int mode) {
  GameData::Current().CurStage = 3;
  GameData::Current().GameMode = mode;
  GameData::Current().QuestionData.LoadData(3);
  ASSERT_TRUE(h.Start(scene));
  UntilQuestion(h);
}

// A stage's round on its map page's picture.
void QuizOn(Harness& h, const char* scene, int mode, int stage) {
  GameData::Current().CurStage = stage;
  GameData::Current().CurMap = (stage - 1) / 5 + 1;
  GameData::Current().GameMode = mode;
  GameData::Current().QuestionData.LoadData(stage);
  GameData::Current().IfLoadStageData = true;
  ASSERT_TRUE(h.Start(scene));
  UntilQuestion(h);
}

// A round of the given words, the first one asked first.
void QuizOf(Harness& h, int mode, std::vector<std::pair<std::string, std::string>> words) {
  GameData::Current().CurStage = 26;
  GameData::Current().GameMode = mode;
  GameData::Current().IfLoadStageData = true;
  auto& q = GameData::Current().QuestionData;
  q.EnglishList.clear();
  q.UserLanList.clear();
  for (int i = 0; i < 10; ++i) {
    q.EnglishList.push_back(words[i % words.size()].first);
    q.UserLanList.push_back(words[i % words.size()].second);
  }
  ASSERT_TRUE(h.Start("Scene_GameMode2"));
  UntilQuestion(h);
}

// A stage's round with `word` asked first.
void QuizFirst(Harness& h, const char* scene, int mode, int stage, const std::string& word) {
  GameData::Current().CurStage = stage;
  GameData::Current().GameMode = mode;
  auto& q = GameData::Current().QuestionData;
  q.LoadData(stage);
  auto at = std::find(q.EnglishList.begin(), q.EnglishList.end(), word);
  ASSERT_NE(at, q.EnglishList.end()) << word;
  const size_t i = static_cast<size_t>(at - q.EnglishList.begin());
  std::swap(q.EnglishList[0], q.EnglishList[i]);
  std::swap(q.UserLanList[0], q.UserLanList[i]);
  ASSERT_TRUE(h.Start(scene));
  UntilQuestion(h);
}

void Map(Harness& h) {
  Prefs::SetInt("LastStage", 3);
  Prefs::SetInt("M1Star1", 3);
  Prefs::SetInt("Money", 1234);
  ASSERT_TRUE(h.Start("Scene_Menu"));
  h.Wait(2.5);
}

// Only writes the notebook file; the caller starts the scene afterwards, so that the scene finds
// the file. With fewer words in the stage than asked for, the notebook is just shorter.
void Notebook(Harness& h, int words, int stage = 1) {
  std::ofstream out(h.DataDir() + "/WrongWords.txt");
  nlohmann::json j = {{"EnglishList", nlohmann::json::array()},
                      {"UserLanList", nlohmann::json::array()},
                      {"WrongCount", nlohmann::json::array()}};
  VocabularyData v;
  v.TeachLoad(stage);  // in the file's order
  for (int i = 0; i < words && i < static_cast<int>(v.EnglishList.size()); ++i) {
    j["EnglishList"].push_back(v.EnglishList[i]);
    j["UserLanList"].push_back(v.UserLanList[i]);
    // Counts run 1, 2, 3, 1 and so on, so rows with different counts are on screen together.
    j["WrongCount"].push_back(i % 3 + 1);
  }
  // The stream closes when the function returns, so the whole text is on disk before the caller
  // starts a scene.
  out << j.dump();
}

void Result(Harness& h, int stage = 3) {
  if (stage == 3)
    Quiz(h, "Scene_GameMode1", 1);
  else
    QuizFirst(h, "Scene_GameMode1", 1, stage, "police officer");
  auto* q = dynamic_cast<QuizRound*>(h.CurrentScene()->Controller());
  ASSERT_NE(q, nullptr);
  q->StopAllSequences();
  q->MyProcess = QuizRound::Process::wait;
  for (int i = 0; i < 10; ++i) AnsResultData::Current().AnsCorrect[i] = i % 3 != 0;
  AnsResultData::Current().CorrectCount = 6;
  AnsResultData::Current().score = 640;
  auto* page = h.W("ResultPageObj")->Get<UI_ResultPage>();
  ASSERT_NE(page, nullptr);
  page->Show();
  for (int i = 0; i < 8 * 60 && page->MyProcess != UI_ResultPage::Process::Result; ++i) h.Frames(1);
  h.Wait(0.5);
}

// A history whose round missed all of stage 26's words: the parents' page
// then shows ten missed words, the longest ones among them.
void Parents(Harness& h) {
  VocabularyData v;
  v.TeachLoad(26);
  nlohmann::json round = {{"when", PlayHistory::Now()},
                          {"stage", 26},
                          {"mode", 1},
                          {"replay", false},
                          {"score", 0},
                          {"stars", 0},
                          {"seconds", 80},
                          {"words", v.EnglishList},
                          {"right", std::string(v.EnglishList.size(), '0')}};
  std::ofstream(h.DataDir() + "/" + PlayHistory::kFileName) << nlohmann::json{
      {"format", PlayHistory::kFormat},
      {"version", PlayHistory::kVersion},
      {"rounds", nlohmann::json::array({round})},
      {"days", nlohmann::json::array()},
      {"words", nlohmann::json::object()}}.dump();
  Notebook(h, 10, 26);
  ASSERT_TRUE(h.Start("Scene_Parents"));
  h.Wait(1);
}

void CheckControls(Harness& h, const std::string& where, float minTouch);
// What the test running now checks on each map page as well.
std::function<void(Harness&, const std::string&)> g_pageCheck;

const std::vector<State>& States() {
  static const std::vector<State> states = {
      {"title",
       [](Harness& h) {
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
       }},
      {"title leave question",
       [](Harness& h) {
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"key back", "frames 2"});
       }},
      {"loading",
       [](Harness& h) {
         GameData::Current().CurStage = 3;
         GameData::Current().GameMode = 1;
         ASSERT_TRUE(h.Start("Scene_Loading"));
         h.Wait(0.5);
       }},
      {"profile edit",
       [](Harness& h) {
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"tap ProfileBtn", "wait 0.6"});
       }},
      {"profile edit on a phone",  // the longer hint, of the keyboard a tap brings up
       [](Harness& h) {
         Device::SetTypesOnScreen(true);
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"tap ProfileBtn", "wait 0.6"});
         Device::SetTypesOnScreen(false);
       }},
      {"profile chooser",
       [](Harness& h) {
         ASSERT_EQ(Profiles::Add("Mia", 5), 2);
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"tap StartButton", "wait 0.6"});
       }},
      {"profile chooser four",
       [](Harness& h) {
         for (const char* name : {"Mia", "Leo", "Ava"}) ASSERT_GT(Profiles::Add(name, 5), 1);
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"tap StartButton", "wait 0.8"});
       }},
      {"map", Map},
      {"map pages",
       [](Harness& h) {                        // each page's picture has its own ground for the cat and the chick
         ASSERT_TRUE(h.Start("Scene_Title"));  // it starts the advertising service
         h.Wait(1);
         GameData::Current().RuruCount = 2;  // the chick's offer comes on this map
         Prefs::SetInt("LastStage", 40);
         ASSERT_TRUE(h.Start("Scene_Menu"));
         h.Wait(2.5);
         ASSERT_TRUE(h.W("RuruAdButton")->ActiveInHierarchy());
         for (int page = 8; page > 1; --page) {
           SCOPED_TRACE(page);
           if (g_pageCheck)
             g_pageCheck(h, "map page " + std::to_string(page) + " at " +
                                std::to_string(static_cast<int>(h.CurrentScene()->canvas.x)));
           Go(h, {"tap ArrowL", "wait 1.2"});
         }
       }},
      {"start menu",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap StageBtns0", "wait 0.8"});
       }},
      {"teaching",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap StageBtns0", "wait 0.8", "tap TeachBtn", "wait 4"});
       }},
      {"settings",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8"});
       }},
      {"settings links",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.Tab2", "wait 0.3"});
       }},
      {"settings games",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.Tab3", "wait 0.3"});
       }},
      {"languages",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.ImageCurLan", "wait 0.5"});
       }},
      {"export message",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.Export"});
         ASSERT_TRUE(h.PassParentGate());
         h.Wait(0.5);
       }},
      {"import question",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.Export"});
         ASSERT_TRUE(h.PassParentGate());
         Go(h, {"wait 0.5", "tap Msg.OK", "wait 0.5", "tap Set.Import"});
         ASSERT_TRUE(h.PassParentGate());
         h.Wait(0.5);
       }},
      {"fan-page question",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap FBRewardBtn", "wait 0.5"});
       }},
      {"rating question",  // the box with its coin row
       [](Harness& h) {
         Result(h);
         h.W("YesNoView")->Get<UI_YesNoView>()->ShowMessage(Text_GameMessage::GetMessage(3));
         h.Wait(0.5);
       }},
      {"profile removal question",
       [](Harness& h) {
         ASSERT_EQ(Profiles::Add("Mia", 5), 2);
         ASSERT_TRUE(h.Start("Scene_Title"));
         h.Wait(3.5);
         Go(h, {"tap ProfileBtn", "wait 0.6", "tap ProfEdit.NextProfile", "wait 0.3", "tap ProfEdit.Remove"});
         ASSERT_TRUE(h.PassParentGate());
         h.Wait(0.5);
       }},
      {"exit box",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap ExitBtn", "wait 0.5"});
       }},
      {"cat room",
       [](Harness& h) {
         Prefs::SetInt("Money", 5000);
         ASSERT_TRUE(h.Start("Scene_CatRoom"));
         h.Wait(1.5);
       }},
      {"notebook",
       [](Harness& h) {
         Notebook(h, 10);
         ASSERT_TRUE(h.Start("Scene_WrongWord"));
         h.Wait(1.5);
       }},
      {"notebook chooser",
       [](Harness& h) {
         Notebook(h, 10);
         ASSERT_TRUE(h.Start("Scene_WrongWord"));
         h.Wait(1.5);
         Go(h, {"tap ReplayBtn", "wait 0.6"});
       }},
      {"notebook message",
       [](Harness& h) {  // too few words for a replay: a box says so
         Notebook(h, 4);
         ASSERT_TRUE(h.Start("Scene_WrongWord"));
         h.Wait(1.5);
         Go(h, {"tap ReplayBtn", "wait 0.6"});
       }},
      {"purchase question",
       [](Harness& h) {
         Prefs::SetInt("Money", 5000);
         ASSERT_TRUE(h.Start("Scene_CatRoom"));
         h.Wait(1.5);
         Go(h, {"tap Slot5", "wait 0.6"});
       }},
      {"player info",
       [](Harness& h) {
         ASSERT_TRUE(h.Start("Scene_UserData"));
         h.Wait(1.5);
       }},
      {"parents' gate",
       [](Harness& h) {
         Map(h);
         Go(h, {"tap BtnSetting", "wait 0.8", "tap Set.Export", "wait 0.5"});
       }},
      {"parents' page", Parents},
      {"parents' page of two children",  // the arrows between the children show
       [](Harness& h) {
         ASSERT_EQ(Profiles::Add("Mia", 5), 2);
         Parents(h);
       }},
      {"picture quiz", [](Harness& h) { Quiz(h, "Scene_GameMode1", 1); }},
      {"pause",
       [](Harness& h) {
         Quiz(h, "Scene_GameMode1", 1);
         Go(h, {"tap PauseBtn", "wait 0.5"});
       }},
      // the opening over while the words are still on their way (the web):
      // the first question waits, saying so, over the round's screen
      {"picture quiz words arriving",
       [](Harness& h) {
         GameData::Current().CurStage = 3;
         GameData::Current().GameMode = 1;
         GameData::Current().QuestionData.LoadData(3);
         ContentStream::PretendArriving({"Sound/VoiceSlow/" + GameData::Current().QuestionData.EnglishList.back()});
         ASSERT_TRUE(h.Start("Scene_GameMode1"));
         h.Wait(4.5);
         ContentStream::PretendArriving({});  // (no frame runs before the checks)
         ASSERT_TRUE(h.W("QuestionsArrivingText")->ActiveInHierarchy());
       }},
      {"missing letters", [](Harness& h) { Quiz(h, "Scene_GameMode2", 22); }},
      {"spelling", [](Harness& h) { Quiz(h, "Scene_GameMode2", 2); }},
      // the longest word of the lists, in two rows of letters
      {"spelling long word",
       [](Harness& h) {
         QuizOf(h, 2, {{"police officer", "警察"}});
       }},
      {"missing letters long word",
       [](Harness& h) {
         QuizOf(h, 22, {{"police officer", "警察"}});
       }},
      {"spelling ten letters",
       [](Harness& h) {
         QuizOf(h, 2, {{"watermelon", "西瓜"}});
       }},
      {"spelling hyphen",
       [](Harness& h) {
         QuizOf(h, 2, {{"yo-yo", "溜溜球"}});
       }},
      {"listening", [](Harness& h) { Quiz(h, "Scene_GameMode3", 4); }},
      // each quiz over the pictures of the other map pages
      {"spelling on the beach", [](Harness& h) { QuizOn(h, "Scene_GameMode2", 2, 13); }},
      {"missing letters in town", [](Harness& h) { QuizOn(h, "Scene_GameMode2", 22, 18); }},
      {"listening in space", [](Harness& h) { QuizOn(h, "Scene_GameMode3", 4, 38); }},
      {"picture quiz in the snow", [](Harness& h) { QuizOn(h, "Scene_GameMode1", 1, 28); }},
      {"listening on the farm", [](Harness& h) { QuizOn(h, "Scene_GameMode3", 4, 8); }},
      {"spelling in the forest", [](Harness& h) { QuizOn(h, "Scene_GameMode2", 2, 23); }},
      {"picture quiz in the desert", [](Harness& h) { QuizOn(h, "Scene_GameMode1", 1, 33); }},
      {"notebook replay",
       [](Harness& h) {
         Notebook(h, 10);
         WrongWordData::LoadData();
         GameData::Current().IfPLayWrongWord = true;
         GameData::Current().GameMode = 2;
         GameData::Current().QuestionData.LoadData_WrongWord();
         GameData::Current().IfLoadStageData = true;
         ASSERT_TRUE(h.Start("Scene_GameMode2"));
         UntilQuestion(h);
       }},
      {"result", [](Harness& h) { Result(h); }},
      {"word review",
       [](Harness& h) {
         Prefs::SetInt("PlayTimes", 3);  // a round that offers the video for coins
         Result(h);
         Go(h, {"tap ButtonToWordReview", "wait 1.5"});
       }},
      // the longest word on the cards, the answer and the review rows
      {"picture quiz long word", [](Harness& h) { QuizFirst(h, "Scene_GameMode1", 1, 26, "police officer"); }},
      {"listening long word", [](Harness& h) { QuizFirst(h, "Scene_GameMode3", 4, 26, "police officer"); }},
      {"result long words", [](Harness& h) { Result(h, 26); }},
      {"notebook long words",
       [](Harness& h) {
         Notebook(h, 10, 26);
         ASSERT_TRUE(h.Start("Scene_WrongWord"));
         h.Wait(1.5);
       }},
  };
  return states;
}

// The widget and every parent are shown, and it is not squashed to nothing.
bool Visible(const Widget* w) {
  if (!w->ActiveInHierarchy()) return false;
  const Vec3 s = w->LossyScale();
  // The absolute value lets a mirrored widget with a scale of -1 count as visible.
  if (std::abs(s.x) < 0.05f || std::abs(s.y) < 0.05f) return false;
  for (const Widget* p = w; p; p = p->Parent())
    if (p->color.a < 0.05f) return false;
  return true;
}

// Lists a parent before its children and siblings in their order, which CheckControls relies on to
// tell what lies on top. An inactive widget is left out with its whole subtree.
void Collect(Widget* w, std::vector<Widget*>& out) {
  if (!w->ActiveSelf()) return;
  out.push_back(w);
  for (auto& c : w->Children()) Collect(c.get(), out);
}

struct Box {
  float x0, y0, x1, y1;
};

// A control's art as a world box (no control here is turned).
Box ArtBox(const Widget* w) {
  // Local corners are counted from the pivot: a width of 100 runs from -50 to 50 with a pivot of
  // 0.5, and from 0 to 100 with a pivot of 0.
  const Vec2 a = w->LocalToWorld({-w->size.x * w->pivot.x, -w->size.y * w->pivot.y});
  const Vec2 b = w->LocalToWorld({w->size.x * (1 - w->pivot.x), w->size.y * (1 - w->pivot.y)});
  // A negative scale swaps the corners; sorting them keeps x0 <= x1 and y0 <= y1, so widths and
  // heights never come out negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Controls a child can tap now: shown, usable, and not under a panel. Each
// takes taps over `minTouch` units each way around its centre (80 unless a
// phone asks for more).
void CheckControls(Harness& h, const std::string& where, float minTouch) {
  Scene* scene = h.CurrentScene();
  const Vec2 half = scene->canvas * 0.5f;
  std::vector<Widget*> all;  // in drawing order: later is on top
  Collect(scene->Root(), all);
  for (size_t i = 0; i < all.size(); ++i) {
    Widget* w = all[i];
    if (!w->button || !w->button->interactable || !Visible(w)) continue;
    const Box art = ArtBox(w);
    const Vec2 c{(art.x0 + art.x1) / 2, (art.y0 + art.y1) / 2};
    if (std::abs(c.x) > half.x || std::abs(c.y) > half.y) continue;  // off screen (a bar slid away)
    bool underPanel = false;
    for (size_t k = i + 1; k < all.size() && !underPanel; ++k)
      underPanel = all[k]->blocksTaps && Visible(all[k]) && all[k]->ContainsWorldPoint(c);
    if (underPanel) continue;
    // Its own touch area: 80 x 80 around the centre, or its art if larger.
    const float hw = std::max(art.x1 - art.x0, minTouch) / 2 - 1;
    const float hh = std::max(art.y1 - art.y0, minTouch) / 2 - 1;
    std::set<std::string> others;
    for (float fx : {-1.0f, 0.0f, 1.0f})
      for (float fy : {-1.0f, 0.0f, 1.0f}) {
        const Vec2 p{c.x + fx * hw, c.y + fy * hh};
        if (std::abs(p.x) > half.x || std::abs(p.y) > half.y) continue;
        Widget* got = Input::HitTest(scene, p);
        if (got != w) others.insert(got ? got->name : "(nothing)");
      }
    std::string list;
    for (const auto& o : others) list += " " + o;
    EXPECT_TRUE(others.empty()) << where << ": " << w->name << " loses taps to" << list;
  }
}

// Labels' text as drawn (shrunk to fit where the label asks) inside their rectangles.
void CheckLabels(Harness& h, const std::string& where) {
  std::vector<Widget*> all;
  Collect(h.CurrentScene()->Root(), all);
  for (Widget* w : all) {
    if (!w->text || w->text->text.empty() || !Visible(w)) continue;
    float tw = 0, th = 0;
    TextRenderer::Measure(w, tw, th);
    // A font's line box is taller than its letters (room for accents and
    // descenders): the letters of the first lines must stay inside, that
    // is every line box but the last and about an em of the last.
    Widget one("one line");
    one.size = w->size;
    one.text = *w->text;
    one.text->text = "Ag";
    one.text->wrap = false;
    one.text->bestFit = false;
    float ow = 0, line = 0;
    TextRenderer::Measure(&one, ow, line);
    // Finds the font size after shrinking from the ratio of heights: size 40 with a line of 50 and
    // a measured height of 25 was drawn at 20. Other labels are taken at their nominal size.
    const float drawn = tw > 0 && w->text->bestFit && !w->text->wrap ? th / line * w->text->size : w->text->size;
    // Measured height over the line height at the drawn size, at least 1. With size 40 and a line
    // of 50, a height of 100 gives two lines.
    const float lines = line > 0 ? std::max(1.0f, std::round(th / (line * drawn / w->text->size))) : 1;
    // For those two lines the ink is 50 + 40 * 1.05 = 92 rather than the full 100, so a rectangle
    // 90 high just passes with the slack of 2.
    const float ink = (lines - 1) * line * drawn / w->text->size + drawn * 1.05f;
    EXPECT_LE(tw, w->size.x + 2) << where << ": " << w->name << " \"" << w->text->text << "\"";
    EXPECT_LE(ink, w->size.y + 2) << where << ": " << w->name << " \"" << w->text->text << "\"";
  }
}

// How far a control keeps from the screen's edge.
constexpr float kEdgeMargin = 10;
constexpr float kPropMargin = 8;  // between a ground prop and the screen's edge

// The smallest text a child is asked to read: units at the narrowest screen,
// where a unit is a pixel of a 960 x 720 window.
constexpr float kSmallText = 20;

// The size a label's letters are drawn at, in canvas units: shrunk to fit
// where the label asks, and by the scales above it.
float DrawnTextSize(Widget* w) {
  float tw = 0, th = 0;
  TextRenderer::Measure(w, tw, th);
  float size = w->text->size;
  if (w->text->bestFit && !w->text->wrap && tw > 0) {
    Widget one("one line");
    one.size = w->size;
    one.text = *w->text;
    one.text->text = "Ag";
    one.text->bestFit = false;
    float ow = 0, line = 0;
    TextRenderer::Measure(&one, ow, line);
    if (line > 0) size = std::min(size, th / line * w->text->size);
  }
  return size * std::abs(w->LossyScale().y);
}

// Shown, with every parent: drawn on the screen now.
bool Drawn(const Widget* w) { return Visible(w) && w->image && !w->image->SpritePath().empty(); }

bool Inside(const Box& in, const Box& out, float slack) {
  return in.x0 >= out.x0 - slack && in.x1 <= out.x1 + slack && in.y0 >= out.y0 - slack && in.y1 <= out.y1 + slack;
}
bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// A control a child can tap now (shown, usable, on the screen, not under a panel).
std::vector<Widget*> Tappable(Scene* scene, const std::vector<Widget*>& all) {
  const Vec2 half = scene->canvas * 0.5f;
  std::vector<Widget*> out;
  for (size_t i = 0; i < all.size(); ++i) {
    Widget* w = all[i];
    if (!w->button || !w->button->interactable || !Visible(w)) continue;
    const Box art = ArtBox(w);
    const Vec2 c{(art.x0 + art.x1) / 2, (art.y0 + art.y1) / 2};
    if (std::abs(c.x) > half.x || std::abs(c.y) > half.y) continue;  // slid away
    bool underPanel = false;
    for (size_t k = i + 1; k < all.size() && !underPanel; ++k)
      underPanel = all[k]->blocksTaps && Visible(all[k]) && all[k]->ContainsWorldPoint(c);
    if (!underPanel) out.push_back(w);
  }
  return out;
}

// The panels' pictures: a control on one sits inside its border, clear of
// its frame and the shadow under it.
constexpr float kPanelFrame = 12;
bool IsPanel(const Widget* w) {
  static const std::set<std::string> panels = {"UI/Panel/Panel", "UI/Panel/PanelLight", "UI/Panel/MessageBox",
                                               "UI/Teach/Panel", "UI/Result/Panel"};
  return Drawn(w) && panels.count(w->image->SpritePath()) && w->size.x >= 300 && w->size.y >= 200;
}

// Where each background picture's ground ends: the fraction of the
// picture's height, from its bottom, that a character may stand on (above
// it are the sky, the sea, the houses, the shelves).
struct Ground {
  const char* sprite;
  float top;
};
constexpr Ground kGrounds[] = {
    {"LoadImage/map/map0", 0.34f},  {"LoadImage/map/map1", 0.40f},  {"LoadImage/map/map2", 0.37f},
    {"LoadImage/map/map3", 0.36f},  {"LoadImage/map/map4", 0.43f},  {"LoadImage/map/map5", 0.50f},
    {"LoadImage/map/map6", 0.50f},  {"LoadImage/map/map7", 0.45f},  {"LoadImage/map/map8", 0.47f},
    {"LoadImage/map/map10", 0.28f}, {"UI/Title/Background", 0.45f}, {"UI/Quiz/DownBGMeadow", 0.80f},
    {"UI/Quiz/DownBGWood", 0.82f},
};
const Ground* GroundOf(const Widget* w) {
  if (!Drawn(w)) return nullptr;
  for (const Ground& g : kGrounds)
    if (w->image->SpritePath() == g.sprite) return &g;
  return nullptr;
}

// What each full-screen picture draws that the screen's edge must not cut,
// as its drawing placed it (the art's manifest): trees wholly in or wholly
// out; the props standing on the ground (barn, silo, palms, pond, snowman,
// cacti, the UFO...) wholly out or in with a margin; clouds not sliced by
// the top edge. Boxes in units about the picture's centre, y up, on its
// 1560 x 720 design.
struct Prop {
  std::string kind;
  Box box;
};
const std::vector<Prop>* SceneryOf(const Widget* w) {
  static const std::map<std::string, std::vector<Prop>> scenery = [] {
    std::map<std::string, std::vector<Prop>> out;
    std::ifstream in(std::string(PIMO_SOURCE_DIR) + "/Resources/UI/manifest.json");
    const nlohmann::json man = nlohmann::json::parse(in);
    for (const char* list : {"sprites", "maps"})
      for (const auto& e : man[list]) {
        if (!e.contains("scenery")) continue;
        auto& props = out[e["path"].get<std::string>()];
        for (const auto& p : e["scenery"]) {
          const auto& b = p["box"];
          props.push_back({p["kind"], {b[0], b[1], b[2], b[3]}});
        }
      }
    return out;
  }();
  if (!Drawn(w)) return nullptr;
  auto it = scenery.find(w->image->SpritePath());
  return it == scenery.end() ? nullptr : &it->second;
}

// Pimo and the chick, in the poses that stand or sit on something.
bool IsCharacter(const Widget* w) {
  if (!Drawn(w) || w->size.y < 100) return false;
  const std::string s = w->image->SpritePath();
  if (s == "UI/Ads/AdOffer") return true;  // the chick with its sign
  if (s.rfind("UI/Cat/", 0) != 0) return false;
  for (const char* not_ : {"UI/Cat/Avatar", "UI/Cat/Blink", "UI/Cat/MapZ", "UI/Cat/TeachPaw", "UI/Cat/MapJump"})
    if (s == not_) return false;
  return true;
}

// The rules of the look a program can check, on the screen as it is now.
// The screen's edge is its safe area's: a phone's notch and home bar cover
// the rest.
void CheckLook(Harness& h, const std::string& where) {
  Scene* scene = h.CurrentScene();
  const Vec2 half = scene->canvas * 0.5f;
  const Insets in = scene->insets;
  const Box screen{-half.x + in.left, -half.y + in.bottom, half.x - in.right, half.y - in.top};
  const Box whole{-half.x, -half.y, half.x, half.y};  // where the art runs
  std::vector<Widget*> all;
  Collect(scene->Root(), all);
  const std::vector<Widget*> taps = Tappable(scene, all);

  // Text no smaller than the small size; titles and labels not cut by the edge.
  for (Widget* w : all) {
    if (!w->text || w->text->text.empty() || !Visible(w)) continue;
    const Box box = ArtBox(w);
    const Vec2 c{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    if (std::abs(c.x) > half.x || std::abs(c.y) > half.y) continue;  // slid away
    EXPECT_GE(DrawnTextSize(w) * 720 / half.y / 2, kSmallText)
        << where << ": " << w->name << " \"" << w->text->text << "\" is drawn too small";
    float tw = 0, th = 0;
    TextRenderer::Measure(w, tw, th);
    const Vec3 sc = w->LossyScale();
    const Box ink{c.x - tw * std::abs(sc.x) / 2, c.y - th * std::abs(sc.y) / 2, c.x + tw * std::abs(sc.x) / 2,
                  c.y + th * std::abs(sc.y) / 2};
    EXPECT_TRUE(Inside(ink, screen, 1)) << where << ": " << w->name << " \"" << w->text->text
                                        << "\" is cut by the edge (or under the notch or home bar)";
  }

  // Controls inside the screen, clear of its edge, and inside their panel.
  std::vector<size_t> panels;
  for (size_t i = 0; i < all.size(); ++i)
    if (IsPanel(all[i])) panels.push_back(i);
  for (Widget* w : taps) {
    const Box art = ArtBox(w);
    EXPECT_TRUE(Inside(art, screen, -kEdgeMargin))
        << where << ": " << w->name << " is cut by the edge or touches it (" << art.x0 << ", " << art.y0 << ", "
        << art.x1 << ", " << art.y1 << ")";
    const size_t at = static_cast<size_t>(std::find(all.begin(), all.end(), w) - all.begin());
    // Its panel: the last one drawn under it that it touches (one drawn over
    // it, or under that one, is another layer).
    for (size_t k = panels.size(); k-- > 0;) {
      const size_t p = panels[k];
      if (p >= at) continue;
      const Box panel = ArtBox(all[p]);
      if (!Overlap(art, panel)) continue;
      // Its art (shadow and all) clear of the panel's frame.
      if (!Inside(art, panel, -kPanelFrame * std::abs(all[p]->LossyScale().y)))
        ADD_FAILURE() << where << ": " << w->name << " straddles the border of " << all[p]->name << " (" << art.x0
                      << ", " << art.y0 << ", " << art.x1 << ", " << art.y1 << " on " << panel.x0 << ", " << panel.y0
                      << ", " << panel.x1 << ", " << panel.y1 << ")";
      break;
    }
  }

  // The coin plate never lies over a corner of a panel drawn under it (the
  // result page's, the review's): it sits beside it or above it.
  for (size_t i = 0; i < all.size(); ++i) {
    if (!Drawn(all[i]) || all[i]->image->SpritePath() != "UI/Quiz/CoinArea") continue;
    const Box coin = ArtBox(all[i]);
    for (size_t p : panels)
      if (p < i && Overlap(coin, ArtBox(all[p])))
        ADD_FAILURE() << where << ": the coin plate " << all[i]->name << " lies over " << all[p]->name << " ("
                      << coin.x0 << ", " << coin.y0 << " to " << ArtBox(all[p]).x1 << ", " << ArtBox(all[p]).y1 << ")";
  }

  // Scenery drawn for the widest screen: a narrower one crops sky or ground
  // around a tree or a barn, never the barn, and no cloud hangs cut from the
  // top. A prop, larger than a tree and alone, needs room from the edge.
  for (Widget* w : all) {
    const std::vector<Prop>* props = SceneryOf(w);
    if (!props) continue;
    const Box bg = ArtBox(w);
    for (const Prop& p : *props) {
      auto at = [&](float x, float y) {
        return Vec2{bg.x0 + (x + 780) / 1560 * (bg.x1 - bg.x0), bg.y0 + (y + 360) / 720 * (bg.y1 - bg.y0)};
      };
      const Vec2 a = at(p.box.x0, p.box.y0), b = at(p.box.x1, p.box.y1);
      const Box box{a.x, a.y, b.x, b.y};
      if (!Overlap(box, whole)) continue;
      const float room = p.kind == "tree" ? -1 : kPropMargin;
      const bool cut = p.kind == "cloud" ? box.y0 < whole.y1 - 1 && box.y1 > whole.y1 + 1 : !Inside(box, whole, -room);
      EXPECT_FALSE(cut) << where << ": a " << p.kind << " of " << w->image->SpritePath() << " at (" << p.box.x0 << ", "
                        << p.box.y0 << ") is cut by the edge (" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", "
                        << box.y1 << ")";
      // A cloud half under a round's pill reads as a second, empty pill.
      if (p.kind != "cloud") continue;
      for (const char* pill : {"ScoreArea", "TimeArea", "PauseBtn", "ProgressBadge"}) {
        Widget* hud = scene->Find(pill);
        if (!hud || !Visible(hud)) continue;
        const Box over = ArtBox(hud);
        EXPECT_FALSE(Overlap(box, over) && !Inside(box, over, 0))
            << where << ": a cloud of " << w->image->SpritePath() << " at (" << p.box.x0 << ", " << p.box.y0
            << ") peeks out from under " << pill;
      }
    }
  }

  // Characters stand on the ground of the picture behind them.
  for (size_t i = 0; i < all.size(); ++i) {
    Widget* w = all[i];
    if (!IsCharacter(w)) continue;
    const Box art = ArtBox(w);
    const Vec2 feet{(art.x0 + art.x1) / 2, art.y0 + (art.y1 - art.y0) * 0.04f};
    if (std::abs(feet.x) > half.x || std::abs(feet.y) > half.y) continue;  // walking in or out
    // On a panel (the result page, the teaching card) it stands on the panel.
    bool onPanel = false;
    for (size_t p : panels)
      onPanel = onPanel || (p < i && ArtBox(all[p]).x0 <= feet.x && feet.x <= ArtBox(all[p]).x1 &&
                            ArtBox(all[p]).y0 <= feet.y && feet.y <= ArtBox(all[p]).y1);
    if (onPanel) continue;
    for (size_t k = i; k-- > 0;) {
      const Ground* g = GroundOf(all[k]);
      if (!g) continue;
      const Box bg = ArtBox(all[k]);
      if (feet.x < bg.x0 || feet.x > bg.x1 || feet.y < bg.y0 || feet.y > bg.y1) continue;
      const float up = (feet.y - bg.y0) / (bg.y1 - bg.y0);
      EXPECT_LE(up, g->top) << where << ": " << w->name << "'s feet are over the sky or the sea of " << g->sprite
                            << " (" << up << " of its height up, its ground ends at " << g->top << ")";
      break;
    }
  }
}

}  // namespace

TEST(Layout, EveryControlIsBigEnoughAndUncoveredAtEveryWidth) {
  g_pageCheck = [](Harness& h, const std::string& where) { CheckControls(h, where, Input::kMinTouch); };
  for (int width : kWidths) {
    for (const State& s : States()) {
      const std::string where = std::string(s.name) + " at " + std::to_string(width);
      Harness::Setup setup = Harness::Setup::WithLinks();
      setup.width = width;
      Harness h(setup);
      s.go(h);
      ASSERT_TRUE(h.Errors().empty()) << where << ": " << h.Errors().front();
      CheckControls(h, where, Input::kMinTouch);
    }
  }
}

TEST(Layout, LabelsTextSizeEdgesPanelsAndGroundFollowTheLookAtEveryWidthInBothScripts) {
  g_pageCheck = [](Harness& h, const std::string& where) {
    CheckLabels(h, where);
    CheckLook(h, where);
  };
  // Pictures for looking at are taken at 1920 x 1080 too.
  const char* shots = std::getenv("PIMO_LAYOUT_SHOTS");
  std::vector<std::pair<int, int>> sizes;
  for (int w : kWidths) sizes.push_back({w, 720});
  if (shots) sizes.push_back({1920, 1080});
  for (const char* lang : {"tw", "cn"}) {
    for (auto [width, height] : sizes) {
      for (const State& s : States()) {
        const std::string where = std::string(s.name) + " at " + std::to_string(width) + " " + lang;
        Harness::Setup setup = Harness::Setup::WithLinks();
        setup.width = width;
        setup.height = height;
        setup.lang = lang;
        Harness h(setup);
        if (std::string(lang) == "cn") Prefs::SetInt("UserLan", 1);
        s.go(h);
        CheckLabels(h, where);
        CheckLook(h, where);
        // PIMO_LAYOUT_SHOTS=DIR keeps a picture of each state for looking at.
        if (shots) {
          std::string file = std::string(shots) + "/" + s.name + "_" + std::to_string(width) + "x" +
                             std::to_string(height) + "_" + lang + ".png";
          for (char& ch : file)
            if (ch == ' ') ch = '-';
          h.Cmd("shot " + file);
        }
      }
    }
  }
}

namespace {

// Phones held sideways, as their pages measure them: CSS pixels at the
// device's pixel ratio.
struct Phone {
  int width, height;
  float ratio;
};
constexpr Phone kPhones[] = {{844, 390, 3}, {932, 430, 3}, {667, 375, 2}};
// A child's fingertip, about 10 mm: what every control takes taps over.
constexpr float kFingerCss = 60;
// The least letters a child reads at arm's length on a phone.
constexpr float kReadableCss = 12;

// A 16:9 phone (667 x 375) has no room beside the word review's panel and
// the parents' page's at the phone's size, and the profile editor's name
// row sits a little close to its close button there: those are laid out for
// the wider phones only, so far.
bool LaidOutFor(const Phone& p, const State& s) {
  const std::string name = s.name;
  auto starts = [&](const char* head) { return name.rfind(head, 0) == 0; };
  return p.width * 9 > p.height * 17 || (name != "word review" && !starts("parents' page") && !starts("profile edit"));
}

std::string PhoneName(const Phone& p) {
  return std::to_string(p.width) + "x" + std::to_string(p.height) + "@" + std::to_string(static_cast<int>(p.ratio));
}

Harness::Setup PhoneSetup(const Phone& p, const char* lang) {
  Harness::Setup setup = Harness::Setup::WithLinks();
  setup.width = p.width;
  setup.height = p.height;
  setup.pixelRatio = p.ratio;
  setup.lang = lang;
  return setup;
}

// Two controls' touch areas (each its art, grown to a finger about its
// centre) never overlap: a finger between them would be a guess.
void CheckTouchAreasApart(Harness& h, const std::string& where, float minTouch) {
  Scene* scene = h.CurrentScene();
  std::vector<Widget*> all;
  Collect(scene->Root(), all);
  const std::vector<Widget*> taps = Tappable(scene, all);
  auto area = [&](const Widget* w) {
    const Box a = ArtBox(w);
    const float cx = (a.x0 + a.x1) / 2, cy = (a.y0 + a.y1) / 2;
    const float hw = std::max(a.x1 - a.x0, minTouch) / 2, hh = std::max(a.y1 - a.y0, minTouch) / 2;
    return Box{cx - hw + 1, cy - hh + 1, cx + hw - 1, cy + hh - 1};
  };
  for (size_t i = 0; i < taps.size(); ++i)
    for (size_t k = i + 1; k < taps.size(); ++k)
      EXPECT_FALSE(Overlap(area(taps[i]), area(taps[k])))
          << where << ": the touch areas of " << taps[i]->name << " and " << taps[k]->name << " overlap";
}

// Every label at least kReadableCss tall as drawn, on the screen now.
void CheckReadable(Harness& h, const std::string& where, float cssHeight) {
  Scene* scene = h.CurrentScene();
  const Vec2 half = scene->canvas * 0.5f;
  std::vector<Widget*> all;
  Collect(scene->Root(), all);
  for (Widget* w : all) {
    if (!w->text || w->text->text.empty() || !Visible(w)) continue;
    const Box box = ArtBox(w);
    const Vec2 c{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    if (std::abs(c.x) > half.x || std::abs(c.y) > half.y) continue;  // slid away
    const float css = DrawnTextSize(w) * cssHeight / scene->canvas.y;
    EXPECT_GE(css, kReadableCss) << where << ": " << w->name << " \"" << w->text->text << "\" is " << css
                                 << " CSS px tall";
  }
}

}  // namespace

// On a phone every control is a finger wide both ways (10 mm), takes its
// taps there, and no two controls' touch areas meet.
TEST(Layout, OnAPhoneEveryControlIsAFingerWideAndApartFromTheNext) {
  for (const Phone& p : kPhones) {
    const float minTouch = kFingerCss * 720 / p.height;
    g_pageCheck = [minTouch](Harness& h, const std::string& where) {
      CheckControls(h, where, minTouch);
      CheckTouchAreasApart(h, where, minTouch);
    };
    for (const State& s : States()) {
      if (!LaidOutFor(p, s)) continue;
      const std::string where = std::string(s.name) + " at " + PhoneName(p);
      Harness h(PhoneSetup(p, "tw"));
      s.go(h);
      ASSERT_TRUE(h.Errors().empty()) << where << ": " << h.Errors().front();
      ASSERT_GE(h.CurrentScene()->MinTouch(), minTouch - 0.5f) << where;
      CheckControls(h, where, minTouch);
      CheckTouchAreasApart(h, where, minTouch);
    }
  }
}

// A phone held sideways with a notch on both long sides and a home bar (as
// the largest phones report them, 932 x 430 CSS px): the art runs under
// them, every control and label keeps clear.
TEST(Layout, ControlsAndLabelsKeepClearOfAPhonesNotchAndHomeBar) {
  g_pageCheck = [](Harness& h, const std::string& where) { CheckLook(h, where); };
  for (const State& s : States()) {
    const std::string where = std::string(s.name) + " with a notch";
    Harness::Setup setup = Harness::Setup::WithLinks();
    setup.width = 1560;
    Harness h(setup);
    ASSERT_FALSE(h.Cmd("insets 99 0 99 36").contains("error"));
    s.go(h);
    CheckLook(h, where);
    if (const char* shots = std::getenv("PIMO_LAYOUT_SHOTS")) {
      std::string file = std::string(shots) + "/" + s.name + "_notch.png";
      std::replace(file.begin(), file.end(), ' ', '-');
      h.Cmd("shot " + file);
    }
  }
}

// A phone's layout with its notch and home bar as the page reports them
// (844 x 390 CSS px at 3: 47 CSS px each side, 21 at the bottom): every
// control and label of the phone's screens keeps to the safe area.
TEST(Layout, OnAPhoneWithANotchEveryControlKeepsToTheSafeArea) {
  g_pageCheck = [](Harness& h, const std::string& where) { CheckLook(h, where); };
  const Phone p = kPhones[0];
  const float side = 47.f * 720 / p.height, bottom = 21.f * 720 / p.height;
  const std::string insets =
      "insets " + std::to_string(side) + " 0 " + std::to_string(side) + " " + std::to_string(bottom);
  for (const State& s : States()) {
    // The parents' page fills a phone's width with its two columns: a notch
    // each side is not made room for yet.
    if (!LaidOutFor(p, s) || std::string(s.name).rfind("parents' page", 0) == 0) continue;
    const std::string where = std::string(s.name) + " at " + PhoneName(p) + " with a notch";
    Harness h(PhoneSetup(p, "tw"));
    ASSERT_FALSE(h.Cmd(insets).contains("error"));
    s.go(h);
    CheckLook(h, where);
  }
}

// A phone's screens follow the look as the desktop's do, in both scripts,
// with every label readable at arm's length.
TEST(Layout, OnAPhoneLabelsAreReadableAndFollowTheLookInBothScripts) {
  const char* shots = std::getenv("PIMO_LAYOUT_SHOTS");
  for (const Phone& p : kPhones) {
    g_pageCheck = [&p](Harness& h, const std::string& where) {
      CheckLabels(h, where);
      CheckLook(h, where);
      CheckReadable(h, where, static_cast<float>(p.height));
    };
    for (const char* lang : {"tw", "cn"}) {
      for (const State& s : States()) {
        if (!LaidOutFor(p, s)) continue;
        const std::string where = std::string(s.name) + " at " + PhoneName(p) + " " + lang;
        Harness h(PhoneSetup(p, lang));
        if (std::string(lang) == "cn") Prefs::SetInt("UserLan", 1);
        s.go(h);
        CheckLabels(h, where);
        CheckLook(h, where);
        CheckReadable(h, where, static_cast<float>(p.height));
        if (shots) {
          std::string file = std::string(shots) + "/" + s.name + "_phone" + PhoneName(p) + "_" + lang + ".png";
          for (char& ch : file)
            if (ch == ' ') ch = '-';
          h.Cmd("shot " + file);
        }
      }
    }
  }
}

// A phone with its browser's bars showing (844 x 340 CSS px) is wider than
// any class was drawn for: the quiz's picture still covers the whole screen
// and its ground strip runs from edge to edge.
TEST(Layout, TheQuizGroundReachesTheEdgesOfAPhoneWithItsBrowserBars) {
  g_pageCheck = nullptr;
  for (const State& s : States()) {
    const std::string name = s.name;
    if (name.rfind("picture quiz", 0) && name.rfind("spelling", 0) && name.rfind("missing letters", 0) &&
        name.rfind("listening", 0))
      continue;
    Harness h([] {
      Harness::Setup setup;
      setup.width = 1788;
      return setup;
    }());
    s.go(h);
    const Vec2 half = h.CurrentScene()->canvas * 0.5f;
    const Box bg = ArtBox(h.W("BG"));
    EXPECT_TRUE(bg.x0 <= -half.x && bg.x1 >= half.x && bg.y0 <= -half.y && bg.y1 >= half.y)
        << name << ": the picture leaves the screen's edge bare (" << bg.x0 << ", " << bg.y0 << ", " << bg.x1 << ", "
        << bg.y1 << ")";
    if (Widget* strip = h.W("DownBG"); strip && Visible(strip)) {
      const Box ground = ArtBox(strip);
      EXPECT_TRUE(ground.x0 <= -half.x && ground.x1 >= half.x && ground.y0 <= -half.y)
          << name << ": the ground stops short of the edges (" << ground.x0 << " to " << ground.x1 << ")";
    }
  }
}
