// The wrong-word notebook: six missed words a page with picture, meaning
// and miss count; a tapped word is shown large with its voice; with ten or
// more words the notebook can be replayed as a round of its own.
#pragma once
#include <array>

#include "Script/Main/Screen.h"

class AudioPlayer;
class UI_BlackFadeInOut;
class UI_Message;
class UI_WrongWord;

class Main_WrongWord : public Screen {
 public:
  BEHAVIOUR_CLASS;

  Main_WrongWord();
  void Awake() override;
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
  void TapSlow();                     // the slow control beside the enlarged word

  int WordCount = 0;
  int CurPage = 1;
  int MaxPage = 0;
  bool IfGoGame = false;
  static constexpr int kRows = 6;

  std::array<UI_WrongWord*, kRows> WrongWords{};
  Widget* PageNumText = nullptr;
  Widget* ButtonR = nullptr;
  Widget* ButtonL = nullptr;
  Widget* TitleText = nullptr;
  Widget* NoWordText = nullptr;
  Widget* WordBig = nullptr;
  Widget* WordBigContent = nullptr;
  Widget* WordBigText = nullptr;
  Widget* WordBigPic = nullptr;
  Widget* WordBigPicWord = nullptr;  // the word in large type where it has no picture
  Widget* WordBigSlow = nullptr;
  std::array<Widget*, kRows> RowPicWords{};  // WrongWords0.PicWord ..
  Widget* ModeView = nullptr;
  Widget* ModeItem = nullptr;
  UI_Message* MyMessage = nullptr;
  UI_BlackFadeInOut* blackfade = nullptr;
  Widget* WordAllUI = nullptr;
  AudioPlayer* BG_AudioPlayer = nullptr;
  AudioPlayer* Voice_AudioPlayer = nullptr;

 private:
  void TapRow(int row);
  void TapRowSlow(int row);
  void ShowPicture(Widget* pic, Widget* label, const std::string& w);
  void PlayWordVoice(const std::string& w, bool slow);
  void LoadWord();
  Seq InScene();
  Seq ShowWord(std::string w, bool slow, bool shown);
  std::string bigWord_;  // the word shown large
  Seq OutScene();
  bool ready_ = false;
};
