// The wrong-word notebook: six missed words a page with picture, meaning
// and miss count; a tapped word is shown large with its voice; with ten or
// more words the notebook can be replayed as a round of its own.
#pragma once
#include <array>

#include "Script/Main/Screen.h"
#include "Script/UI/UI_Message.h"
#include "Script/UI/UI_WrongWord.h"

class AudioPlayer;
class UI_Message;
class UI_WrongWord;

class Main_WrongWord : public Screen {
 public:
  BEHAVIOUR_CLASS;

  Main_WrongWord();
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  // Controls
  void PageR();
  void PageL();
  void TapWord(Widget* ThisWord);
  void OpenMode();
  void CloseMode();
  void PlayGame(int GameMode);
  void ExitToMenu();
  void TapWordSlow(Widget* ThisWord);  // a long press on a row: the word shown, its slowed voice
  void TapSlow();                      // the slow control beside the enlarged word

  int WordCount = 0;
  int CurPage = 1;
  int MaxPage = 0;
  bool IfGoGame = false;
  static constexpr int kRows = 6;
  static constexpr int kReplayWords = 10;  // the fewest a replay asks

  Refs<kRows, UI_WrongWord> WrongWords{this, "WrongWords"};
  Ref<> PageNumText{this, "PageNumText"};
  OptionalRef<> PagePill{this, "PagePill"};  // hidden with nothing to page through
  OptionalRef<> ReplayBtn{this, "ReplayBtn"};
  Ref<> ButtonR{this, "ButtonR"};
  Ref<> ButtonL{this, "ButtonL"};
  Ref<> TitleText{this, "TitleText"};
  Ref<> NoWordText{this, "NoWordText"};
  Ref<> WordBig{this, "WordBig"};
  Ref<> WordBigContent{this, "WordBigContent"};
  Ref<> WordBigText{this, "WordBigText"};
  OptionalRef<> WordBigMeaning{this, "WordBigMeaning"};  // its meaning under it
  Ref<> WordBigPic{this, "WordBigPic"};
  Ref<> WordBigPicWord{this, "WordBigPicWord"};  // the word in large type where it has no picture
  Ref<> WordBigSlow{this, "WordBigSlow"};
  Ref<> ModeView{this, "ModeView"};
  Ref<> ModeItem{this, "ModeItem"};
  Ref<UI_Message> MyMessage{this, "MyMessage"};
  Ref<AudioPlayer> BG_AudioPlayer{this, "BG_AudioPlayer"};
  Ref<AudioPlayer> Voice_AudioPlayer{this, "Voice_AudioPlayer"};

 private:
  void TapRow(int row);
  void TapRowSlow(int row);
  void ShowPicture(Widget* pic, Widget* label, const std::string& w);
  void PlayWordVoice(const std::string& w, bool slow);
  void LoadWord();
  void TurnPage(int by);  // a page on (+1) or back (-1), within the book
  Seq ShowWord(std::string w, bool slow, bool shown);
  std::string bigWord_;  // the word shown large
};
