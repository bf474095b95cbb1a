/*
 * Pages through the stored wrong words six rows at a time and enlarges a tapped one while its
 * voice plays. Start loads the book and works out the page count, and LoadWord draws whichever
 * page CurPage names. MyProcess is the gate between the controls: most act only in Standby, and
 * one that sets wait relies on LoadWord, on the end of ShowWord or on its own last line to give
 * Standby back. A path that misses this leaves the screen deaf to taps.
 */
#include "Script/Main/Main_WrongWord.h"
#include "Script/Tool/Tool_Voice.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/Data/VocabularyData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_WrongWord.h"

REGISTER_BEHAVIOUR(Main_WrongWord)

Main_WrongWord::Main_WrongWord() : Screen("blackfade") {
  Bind("PageR", &Main_WrongWord::PageR);
  Bind("PageL", &Main_WrongWord::PageL);
  Bind("TapWord", &Main_WrongWord::TapRow);
  Bind("TapWordSlow", &Main_WrongWord::TapRowSlow);
  Bind("TapSlow", &Main_WrongWord::TapSlow);
  Bind("OpenMode", &Main_WrongWord::OpenMode);
  Bind("CloseMode", &Main_WrongWord::CloseMode);
  Bind("PlayGame", &Main_WrongWord::PlayGame);
  Bind("ExitToMenu", &Main_WrongWord::ExitToMenu);
}

void Main_WrongWord::Start() {
  if (!AllFound()) return;
  WrongWordData::LoadData();
  // The notebook keeps words; their meanings follow the player's script now.
  VocabularyData::MeaningsInCurrentScript(WrongWordData::WrongWord().EnglishList,
                                          WrongWordData::WrongWord().UserLanList);
  CurPage = 1;
  WordCount = int(WrongWordData::WrongWord().EnglishList.size());
  Log::Write("錯誤字共" + std::to_string(WordCount));
  // Rounds up: 13 words give (13 + 5) / 6 = 3 pages, 12 give 2. An empty book gives 0 while
  // CurPage stays 1.
  MaxPage = (WordCount + kRows - 1) / kRows;
  PageNumText->SetText(std::to_string(CurPage) + "/" + std::to_string(MaxPage));
  TitleText->SetText(Text_GameMessage::GetMessage(6));
  LoadWord();
  // Cleared on entry, so the replay flag is on only once PlayGame has set it again.
  GameData::Current().IfPLayWrongWord = false;
  StartMusic(BG_AudioPlayer);
  Voice_AudioPlayer->SetVolume(SE_AudioPlayer->Volume());
  StartSequence("InScene", OpenAfterFade(0.5));
}

// Draws the current page. With 8 words, page 2 covers indexes 6 and 7, which land in rows 0 and 1;
// rows 2 to 5 stay blank and are hidden.
void Main_WrongWord::LoadWord() {
  const auto& book = WrongWordData::WrongWord();
  // The blank text doubles as the mark of an unused row, so every row is cleared before the
  // filling and its visibility is read from the text afterwards.
  for (auto* r : WrongWords) r->EngText->SetText("");
  const int n = int(book.EnglishList.size());
  for (int j = (CurPage - 1) * kRows; j < n && j < CurPage * kRows; ++j) {
    UI_WrongWord* r = WrongWords[j % kRows];
    const std::string& w = book.EnglishList[j];
    ShowPicture(r->WordPic, r->PicWord, w);
    r->EngText->SetText(w);
    // The meaning and count lists may be shorter than the word list; a missing entry shows as an
    // empty meaning or a count of 0.
    r->UserLanText->SetText(j < int(book.UserLanList.size()) ? book.UserLanList[j] : "");
    r->WrongNum->SetText(std::to_string(j < int(book.WrongCount.size()) ? book.WrongCount[j] : 0));
  }
  for (auto* r : WrongWords) r->widget->SetActive(!r->EngText->Text().empty());
  // Nothing to page through: no page count. Too few words for a replay: the
  // start button shows it is resting (a tap still says why).
  if (PagePill) PagePill->SetActive(WordCount > 0);
  if (ReplayBtn) ReplayBtn->color = WordCount >= kReplayWords ? GameData::ColorON : GameData::ColorOFF;
  if (WordCount == 0) {
    ButtonL->SetActive(false);
    ButtonR->SetActive(false);
    NoWordText->SetActive(true);
    NoWordText->SetText(Text_GameMessage::GetMessage(25));
  } else {
    NoWordText->SetActive(false);
    ButtonL->SetActive(CurPage != 1);
    ButtonR->SetActive(CurPage != MaxPage);
  }
  // Ends the wait that TurnPage began.
  MyProcess = Process::Standby;
}

void Main_WrongWord::PageR() { TurnPage(+1); }

void Main_WrongWord::PageL() { TurnPage(-1); }

// At the first or last page the number stays and the same page is drawn again; LoadWord must run
// even then, as it restores Standby.
void Main_WrongWord::TurnPage(int by) {
  if (!Standby()) return;
  MyProcess = Process::wait;
  PlaySE("SE_Flip");
  if (by > 0 ? CurPage < MaxPage : CurPage > 1) {
    CurPage += by;
    PageNumText->SetText(std::to_string(CurPage) + "/" + std::to_string(MaxPage));
  }
  LoadWord();
}

void Main_WrongWord::TapRow(int row) {
  // The row number comes from the control's binding, so it is checked before it indexes the rows.
  if (row < 0 || row >= kRows || !WrongWords[row]) return;
  TapWord(WrongWords[row]->EngText);
}

void Main_WrongWord::TapRowSlow(int row) {
  if (row < 0 || row >= kRows || !WrongWords[row]) return;
  TapWordSlow(WrongWords[row]->EngText);
}

void Main_WrongWord::TapWord(Widget* ThisWord) {
  if (!Standby() || !ThisWord) return;
  MyProcess = Process::wait;
  // Ends whatever sequence is still running, so that it cannot change the screen or MyProcess
  // while the word is shown.
  StopAllSequences();
  PlaySE("SE_Tap");
  StartSequence("ShowWord", ShowWord(ThisWord->Text(), false, false));
}

void Main_WrongWord::TapWordSlow(Widget* ThisWord) {
  if (!Standby() || !ThisWord) return;
  MyProcess = Process::wait;
  StopAllSequences();
  PlaySE("SE_Tap");
  StartSequence("ShowWord", ShowWord(ThisWord->Text(), true, false));
}

// The enlarged word stays while its slowed voice plays, then closes as usual.
void Main_WrongWord::TapSlow() {
  // Needs the enlarged word rather than Standby, because MyProcess is wait for as long as ShowWord
  // runs.
  if (!WordBig->ActiveSelf() || bigWord_.empty()) return;
  // The stopped ShowWord never reaches its closing steps, so the new one started below has to hide
  // the word and restore Standby.
  StopAllSequences();
  PlaySE("SE_Tap");
  // Tapped while closing: it opens again.
  Tween::Stop(WordBigContent, TweenKind::Scale);
  Tween::ScaleTo(WordBigContent, GameData::Size1, 0.2f).SetEase(Ease::easeOutBack);
  StartSequence("ShowWord", ShowWord(bigWord_, true, true));
}

// A word of a teacher's pack may come without a picture: its word stands alone
// in the picture's place.
void Main_WrongWord::ShowPicture(Widget* pic, Widget* label, const std::string& w) {
  auto sprite = Resources::LoadSprite("LoadImage/word/" + w);
  const bool hasPic = sprite != nullptr;
  pic->SetSprite(sprite);
  pic->SetActive(hasPic);
  label->SetText(hasPic ? std::string() : w);
  label->SetActive(!hasPic);
}

void Main_WrongWord::PlayWordVoice(const std::string& w, bool slow) {
  // A word without a clip is silent; ShowWord's timing is fixed and does not depend on one.
  auto voice = slow ? Tool_Voice::LoadSlow(w) : Tool_Voice::Load(w);
  if (voice) Voice_AudioPlayer->PlayOneShot(voice);
}

// With shown set, the word is already open, so filling and opening are skipped. A normal tap takes
// 0.3 + 0.9 + 0.3 = 1.5 seconds, a slow one 2.4, and a slow replay of an open word 2.1. The word
// is taken by value because the coroutine outlives the call that started it.
Seq Main_WrongWord::ShowWord(std::string w, bool slow, bool shown) {
  bigWord_ = w;
  if (!shown) {
    ShowPicture(WordBigPic, WordBigPicWord, w);
    WordBigText->SetText(w);
    if (WordBigMeaning) {
      const auto& book = WrongWordData::WrongWord();
      std::string meaning;
      // Stops at the first entry of this word that has a meaning, and never runs past the shorter
      // list.
      for (size_t j = 0; j < book.EnglishList.size() && j < book.UserLanList.size() && meaning.empty(); ++j)
        if (book.EnglishList[j] == w) meaning = book.UserLanList[j];
      WordBigMeaning->SetText(meaning);
    }
    WordBig->SetActive(true);
    Tween::ScaleTo(WordBigContent, GameData::Size1, 0.5f).SetEase(Ease::easeOutBack);
    co_await Wait(0.3);
  }
  PlayWordVoice(w, slow);
  co_await Wait(slow ? 1.8 : 0.9);
  Tween::ScaleTo(WordBigContent, GameData::Size0, 0.3f).SetEase(Ease::easeOutExpo);
  // As long as the shrinking takes, so the word is hidden only once it has closed.
  co_await Wait(0.3);
  WordBig->SetActive(false);
  MyProcess = Process::Standby;
}

void Main_WrongWord::OpenMode() {
  if (!Standby()) return;
  MyProcess = Process::wait;
  if (WrongWordData::WrongWord().EnglishList.size() >= static_cast<size_t>(kReplayWords)) {
    ModeView->SetActive(true);
    PlaySE("SE_Jump");
    Tween::ScaleTo(ModeItem, GameData::Size1, 0.3f).SetEase(Ease::easeOutExpo);
  } else {
    MyMessage->ShowMessageAutoClose(Text_GameMessage::GetMessage(5));
    PlaySE("SE_BuyFail");
  }
  // Standby returns even with the panel open, since CloseMode and PlayGame both demand it.
  MyProcess = Process::Standby;
}

void Main_WrongWord::CloseMode() {
  if (!Standby()) return;
  ModeView->SetActive(false);
  // Grows again from nothing next time.
  ModeItem->localScale = GameData::Size0;
  PlaySE("SE_turn");
}

void Main_WrongWord::PlayGame(int GameMode) {
  if (!Standby()) return;
  // The mode and the replay flag are set before leaving, for the round reads the flag to choose
  // its background and opening banner.
  GameData::Current().WWGameMode = GameMode;
  GameData::Current().IfPLayWrongWord = true;
  IfGoGame = true;
  LeaveWithSound("SE_PressStart", 0.5, "Scene_Loading");
}

void Main_WrongWord::ExitToMenu() {
  if (!Standby()) return;
  LeaveWithSound("SE_Flip", 0.5, "Scene_Menu");
}

void Main_WrongWord::DescribeState(nlohmann::json& j) const {
  j["MyProcess"] = ProcessName(MyProcess);
  j["WordCount"] = WordCount;
  j["CurPage"] = CurPage;
  j["MaxPage"] = MaxPage;
  j["IfGoGame"] = IfGoGame;
}
