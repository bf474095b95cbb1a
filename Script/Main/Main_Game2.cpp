#include "Script/Main/Main_Game2.h"

#include <algorithm>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Res/Resources.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Keyboard.h"

REGISTER_BEHAVIOUR(Main_Game2)

namespace {
// What a letter button shows: a space among the blanks gets the open-box
// sign, so the button is never an empty square.
std::string LetterLabel(char c) { return c == ' ' ? "\u2423" : std::string(1, c); }

// Where the letter buttons spread to, by how many are in use (index m - 2).
const std::vector<std::vector<float>> kButtonX = {
    {-100, 100},
    {-180, 0, 180},
    {-240, -80, 80, 240},
    {-276, -138, 0, 138, 276},
    {-330, -198, -66, 66, 198, 330},
    {-390, -260, -130, 0, 130, 260, 390},
    {-455, -325, -195, -65, 65, 195, 325, 455},
    {-480, -360, -240, -120, 0, 120, 240, 360, 480},
    {-495, -385, -275, -165, -55, 55, 165, 275, 385, 495},
};

struct RowLayout {
  float slotY;
  float bgWidth;
  Vec3 back;
};
// The slot row by its number of slots (index n - 2).
const RowLayout kRows[] = {
    {-113, 230, {160, -110, 0}}, {-113, 295, {190, -110, 0}}, {-113, 360, {223, -110, 0}},
    {-113, 425, {256, -110, 0}}, {-113, 490, {289, -110, 0}}, {-113, 555, {321, -110, 0}},
    {-113, 620, {307, -67, 0}},  {-113, 685, {335, -61, 0}},  {-114, 740, {358, -62, 0}},
};
}  // namespace

Main_Game2::Main_Game2() : QuizRound(88, {-788, 14, 0}, 2.0f) {
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  std::copy(letters, letters + 26, Alphabet.begin());
  Bind("InputAnswer", &Main_Game2::InputAnswer);
  Bind("TapWordBack", &Main_Game2::TapWordBack);
}

void Main_Game2::Configure(Config& c) {
  QuizRound::Configure(c);
  SlotSprite = c.Sprites("SlotSprite", 2);
  LetterSprite = c.Sprites("LetterSprite", 2);
}

void Main_Game2::Awake() {
  QuizRound::Awake();
  ready_ = ready_ && SlotSprite.size() == 2 && LetterSprite.size() == 2;
}

void Main_Game2::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  LoadStageIfMissing("NotLoad");
  ScreenFit();
  // Hidden above the screen whatever the layout scaled around it.
  Q_Area->SetPosition(PicFrom);
  SetBG();
  SetQuestion();
  BeginRound();
}

bool Main_Game2::IsNormal() const { return GameData::GameMode == 22; }

int Main_Game2::BlankCount() const {
  if (UpCharNum <= 4) return 2;
  if (UpCharNum <= 7) return 3;
  return 4;
}

// ---- Start-up -------------------------------------------------------------

void Main_Game2::ScreenFit() {
  auto scale = [this](Widget* w, float x, float y) { layout_.Scale(w, x, y); };
  const ScreenClass screen = GameData::GetScreenClass();
  switch (screen) {
    case ScreenClass::Over18_9:
    case ScreenClass::W18_9:
      FitWideBackground(screen);
      break;
    case ScreenClass::W16_9: break;
    case ScreenClass::W16_10:
      layout_.Pos(TimeArea, 56, 0);
      layout_.Pos(ScoreArea, -35, 11);
      scale(ScoreArea, 0.95f, 0.95f);
      layout_.Pos(Money, 775, 14);
      layout_.Pos(SoundBtn, 425, -118);
      scale(AnswerArea, 0.9f, 0.9f);
      layout_.Pos(AnswerArea, 0, -20);
      break;
    case ScreenClass::W3_2:
      scale(BG, 0.9f, 0.9f);
      layout_.Pos(TimeArea, 86, 0);
      layout_.Pos(ScoreArea, -62, 16);
      scale(ScoreArea, 0.93f, 0.93f);
      scale(AnswerArea, 0.85f, 0.85f);
      layout_.Pos(AnswerArea, 0, -35);
      layout_.Pos(SoundBtn, 399, -125);
      layout_.Pos(AllCats, 45, -29);
      layout_.Pos(Money, 741, 14);
      layout_.Set(PicTo, Vec3{0, 40, 0});
      scale(QuesArea, 0.86f, 0.86f);
      break;
    case ScreenClass::W4_3:
      scale(BG, 0.9f, 0.9f);
      layout_.Pos(TimeArea, 79, 27);
      scale(TimeArea, 0.9f, 0.9f);
      layout_.Pos(ScoreArea, -50, 46);
      scale(ScoreArea, 0.83f, 0.83f);
      scale(AnswerArea, 0.76f, 0.76f);
      layout_.Pos(AnswerArea, 0, -66);
      layout_.Pos(SoundBtn, 357, -141);
      layout_.Pos(AllCats, 86, -29);
      layout_.Pos(Money, 698, 30);
      layout_.Set(PicTo, Vec3{0, 27, 0});
      scale(QuesArea, 0.85f, 0.85f);
      break;
  }
}

// ---- Question set-up ------------------------------------------------------

void Main_Game2::SetSlotText(int i, const std::string& t) { ReplyTexts[i]->SetText(t); }

void Main_Game2::SetButtonUsed(int i, bool used) {
  AnswerBtns[i]->SetInteractable(!used);
  AnswerBtns[i]->SetSprite(LetterSprite[used ? 1 : 0]);
}

void Main_Game2::SetQuestion() {
  InputPos = 0;
  DownCharNum = 0;
  userEnterResult.clear();
  AnsList.clear();
  AnsListCopy.clear();
  PlayerTapNumList.clear();
  IfHasSpace = false;
  WordSpacePos = 99;
  for (int i = 0; i < 10; ++i) {
    AnswerBtns[i]->SetActive(false);
    ReplyBGs[i]->SetActive(false);
  }

  const int k = QuestionProgress + 1;
  const std::string w = WordOf(k);
  ProgressNum->SetText(std::to_string(k) + "/10");
  Q_Pic->SetSprite("LoadImage/word/" + w);
  // A word of a teacher's pack may come without a picture. Its written word
  // would give the spelling away, so the frame shows the no-picture drawing.
  if (!Q_Pic->image || !Q_Pic->image->sprite) Q_Pic->SetSprite("UI/Notebook/EmptyPicture");
  Question = w;
  QuestionUserLan->SetText(MeaningOf(k));
  LoadVoices(w);

  // The scene has ten slots and ten buttons; a longer word is cut to fit
  // rather than reaching past them.
  AnsList.assign(w.begin(), w.begin() + std::min<size_t>(w.size(), 10));
  DownCharNum = UpCharNum = static_cast<int>(AnsList.size());

  if (IsNormal()) {
    SetToEasy();
    QuestionProgress = k;
    RefreshTimeBar();
    return;
  }

  for (size_t i = 0; i < AnsList.size(); ++i) {
    if (AnsList[i] == ' ') {
      AnsList.erase(AnsList.begin() + static_cast<long>(i));
      IfHasSpace = true;
      WordSpacePos = static_cast<int>(i);
      Log::Write("Find Space ! at" + std::to_string(i));
      --DownCharNum;
    }
  }
  for (int i = 0; i < DownCharNum; ++i) SetButtonUsed(i, false);
  for (int i = 0; i < UpCharNum; ++i) {
    SetSlotText(i, "");
    ReplyBGs[i]->SetSprite(SlotSprite[0]);
  }
  for (int i = 0; i < DownCharNum; ++i) {
    const int j = Random::Range(0, static_cast<int>(AnsList.size()));
    AnswerText[i]->SetText(LetterLabel(AnsList[j]));
    AnsListCopy.push_back(AnsList[j]);
    AnsList.erase(AnsList.begin() + j);
  }
  for (int i = 0; i < UpCharNum; ++i) ReplyBGs[i]->SetActive(true);
  for (int i = 0; i < DownCharNum; ++i) AnswerBtns[i]->SetActive(true);
  arrangeReplyBG();
  MoveCurArrow();
  QuestionProgress = k;
  MaxTime = NowTime = static_cast<float>(DownCharNum + 9);
  RefreshTimeBar();
}

void Main_Game2::SetToEasy() {
  const int n = UpCharNum;
  DownCharNum = 4;
  for (int i = 0; i < 4; ++i) {
    SetButtonUsed(i, false);
    AnswerBtns[i]->SetActive(true);
  }
  for (int i = 0; i < n; ++i) ReplyBGs[i]->SetActive(true);
  arrangeReplyBG();
  for (int i = 0; i < n; ++i) SetSlotText(i, std::string(1, Question[i]));

  const int b = BlankCount();
  for (int i = 0; i < n; ++i) {
    ReplyBGs[i]->SetSprite(SlotSprite[i < b ? 0 : 1]);
    if (i < b) SetSlotText(i, "");
  }
  NewAnsList.clear();
  for (int i = 0; i < b && i < n; ++i) NewAnsList.push_back(Question[i]);
  if (b == 2) {
    const char first = Alphabet[Random::Range(0, 26)];
    char second = Alphabet[Random::Range(0, 26)];
    while (second == first) {
      Log::Write("Same!");
      second = Alphabet[Random::Range(0, 26)];
    }
    NewAnsList.push_back(first);
    NewAnsList.push_back(second);
  } else if (b == 3) {
    NewAnsList.push_back(Alphabet[Random::Range(0, 26)]);
  }
  for (int j = 0; j < 4 && !NewAnsList.empty(); ++j) {
    const int r = Random::Range(0, static_cast<int>(NewAnsList.size()));
    AnswerText[j]->SetText(LetterLabel(NewAnsList[r]));
    AnsListCopy.push_back(NewAnsList[r]);
    NewAnsList.erase(NewAnsList.begin() + r);
  }
  MoveCurArrow();
  NowTime = 10;
}

void Main_Game2::arrangeReplyBG() {
  const int n = UpCharNum;
  if (n >= 2 && n <= 10) {
    const RowLayout& row = kRows[n - 2];
    for (int i = 0; i < n; ++i) ReplyBGs[i]->localPosition = {66.0f * i - 33.0f * (n - 1), row.slotY, 0};
    ReplyBG->size = {row.bgWidth, 109};
    BackBtnPos->localPosition = row.back;
  }
  if (IfHasSpace && WordSpacePos >= 0 && WordSpacePos < 10) ReplyBGs[WordSpacePos]->SetActive(false);
}

void Main_Game2::MoveCurArrow() {
  const int i = std::clamp(InputPos, 0, 9);
  CurWordArrow->SetActive(true);
  CurWordArrow->SetPosition(ReplyBGs[i]->Position() + Vec3{0, 53, 0});
}

void Main_Game2::PlayLetter(char c) {
  if (c == ' ') return;  // a space has no sound
  SE_Alphabet = Resources::LoadClip("Sound/Alphabet/" + std::string(1, c));
  if (SE_Alphabet) Voice_AudioPlayer->PlayOneShot(SE_Alphabet);
}

// ---- Per frame ------------------------------------------------------------

void Main_Game2::TimeUp() { AnswerCheck(); }  // whatever has been typed is judged

// Typed letters press the first free button of that letter (a space is a key
// of its own where it is one of the blanks); Backspace is the backspace
// button, Escape pauses. P is a letter here, not the pause key.
void Main_Game2::KeyboardPlay() {
  for (const std::string& k : UI_Keyboard::Keys()) {
    if (k == "\b") {
      UI_Keyboard::Press(BackBtnPos);
      continue;
    }
    const std::string key = UI_Keyboard::Lower(k);
    if (key.size() != 1) continue;
    for (size_t i = 0; i < AnsListCopy.size() && i < AnswerBtns.size(); ++i) {
      const char c = AnsListCopy[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower == key[0] && AnswerBtns[i]->Interactable() && UI_Keyboard::Press(AnswerBtns[i])) break;
    }
  }
  UI_Keyboard::PressOnKey("back", PauseBtn);
}

// ---- Question in and out --------------------------------------------------

void Main_Game2::FirstQuestionIn() {
  StartSequence("QuestionIN", QuestionIN());
  StartSequence("OpenAnserAni", OpenAnserAni());
}

Seq Main_Game2::QuestionIN() {
  Tween::MoveTo(Q_Area, PicTo, 0.6f);
  co_await Wait(0.2);
  PlaySE("SE_Flip");
  co_await Wait(0.2);
  MyProcess = Process::Question;
  PlayVoice();
}

void Main_Game2::QuestionOUT() {
  MyProcess = Process::wait;
  Tween::MoveTo(Q_Area, PicFrom, 0.6f);
  PlaySE("SE_turn");
  StartSequence("CloseAnserAni", CloseAnserAni());
}

Seq Main_Game2::OpenAnserAni() {
  const int m = DownCharNum;
  if (m >= 2 && m <= 10) {
    const std::vector<float>& xs = kButtonX[m - 2];
    for (int i = 0; i < m; ++i) Tween::MoveTo(AnswerBtns[i], {xs[i], -244, 0}, 0.3f).Local();
  }
  co_await Wait(0.3);
}

Seq Main_Game2::CloseAnserAni() {
  for (int i = 0; i < DownCharNum && i < 10; ++i) {
    Tween::MoveTo(AnswerBtns[i], AnsPos0, 0.2f);
    Tween::ScaleTo(AnswerBtns[i], sizeM, 0.2f);
  }
  co_await Wait(0.2);
}

// The letter buttons gather before the next word and spread out for it.
Seq Main_Game2::QuestionResetShow() {
  ShowPose(0);
  QuestionOUT();
  co_await Wait(0.2);
  SetQuestion();
  co_await Wait(0.1);
  StartSequence("OpenAnserAni", OpenAnserAni());
  co_await Wait(0.1);
  StartSequence("QuestionIN", QuestionIN());  // it opens the question once it is in
}

// ---- Letters --------------------------------------------------------------

void Main_Game2::InputAnswer(int Input) {
  if (!ready_ || MyProcess != Process::Question) return;
  if (Input < 0 || Input >= static_cast<int>(AnsListCopy.size()) || !AnswerBtns[Input]->Interactable()) return;
  if (InputPos >= UpCharNum) return;
  MyProcess = Process::wait;
  PlayerTapNumList.push_back(Input);
  const char c = AnsListCopy[Input];
  SetSlotText(InputPos, std::string(1, c));
  PlayLetter(c);
  userEnterResult += c;
  Tween::ScaleTo(AnswerBtns[Input], sizeL, 0.2f);
  SetButtonUsed(Input, true);
  ++InputPos;
  if (IfHasSpace && InputPos == WordSpacePos) {
    userEnterResult += ' ';
    ++InputPos;  // the cursor jumps over the hidden space slot
  }
  bool done;
  if (IsNormal())
    done = (InputPos == 2 && UpCharNum <= 4) || (InputPos == 3 && UpCharNum <= 7) || (InputPos == 4 && UpCharNum <= 10);
  else
    done = InputPos == UpCharNum;
  if (done) {
    CurWordArrow->SetActive(false);  // a finished word has nowhere left to type
    AnswerCheck();
  } else {
    MyProcess = Process::Question;
    MoveCurArrow();
  }
}

void Main_Game2::TapWordBack() {
  if (!ready_ || InputPos <= 0 || MyProcess != Process::Question) return;
  PlaySE("SE_turn");
  SetSlotText(InputPos - 1, "");
  if (!userEnterResult.empty()) userEnterResult.pop_back();
  if (!PlayerTapNumList.empty()) {
    const int last = PlayerTapNumList.back();
    SetButtonUsed(last, false);
    Tween::ScaleTo(AnswerBtns[last], sizeM, 0.1f);
    PlayerTapNumList.pop_back();
  }
  --InputPos;
  MoveCurArrow();
  if (IfHasSpace && InputPos == WordSpacePos && InputPos > 0) {
    SetSlotText(InputPos - 1, "");
    if (!userEnterResult.empty()) userEnterResult.pop_back();
    --InputPos;
    MoveCurArrow();
  }
}

// ---- Answers --------------------------------------------------------------

void Main_Game2::AnswerCheck() {
  CurWordArrow->SetActive(false);
  CloseQuestion();
  if (IsNormal()) {
    const int b = BlankCount();
    for (int i = b; i < UpCharNum; ++i) userEnterResult += Question[i];
  }
  Grade(userEnterResult == Question);
  StartSequence("AnswerResultShow", AnswerResultShow());
}

Seq Main_Game2::AnswerResultShow() {
  co_await Wait(0.1);
  if (AnsResult >= 1) {
    ShowRight();
    co_await Wait(0.4);
    PlayWordVoice();
    co_await Wait(0.5);
    Tween::ScaleTo(CorrectImage, sizeS, 0.3f);
    co_await Wait(0.1);
    AddScore->SetActive(false);
  } else {
    ShowWrong();
    co_await Wait(0.6);
    Tween::ScaleTo(WrongImage, {0, 0, 1}, 0.3f);
    for (int i = 0; i < UpCharNum; ++i) {
      Tween::ScaleTo(ReplyTexts[i], {1.3f, 1.3f, 1}, 0.2f);
      const char c = Question[i];
      SetSlotText(i, std::string(1, c));
      PlayLetter(c);
      co_await Wait(0.2);
      Tween::ScaleTo(ReplyTexts[i], {1, 1, 1}, 0.2f);
      co_await Wait(0.3);
    }
    co_await Wait(0.2);
    PlayWordVoice();
    co_await Wait(0.2);
  }
  co_await NextOrFinish();
}

void Main_Game2::DescribeState(nlohmann::json& j) const {
  auto chars = [](const std::vector<char>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (char c : v) a.push_back(std::string(1, c));
    return a;
  };
  QuizRound::DescribeState(j);
  j["Question"] = Question;
  j["UpCharNum"] = UpCharNum;
  j["DownCharNum"] = DownCharNum;
  j["AnsListCopy"] = chars(AnsListCopy);
  j["PlayerTapNumList"] = PlayerTapNumList;
  j["userEnterResult"] = userEnterResult;
  j["InputPos"] = InputPos;
  j["IfHasSpace"] = IfHasSpace;
  j["WordSpacePos"] = WordSpacePos;
  j["PicTo"] = {PicTo.x, PicTo.y, PicTo.z};
}
