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
// A space or a hyphen is part of the word as written but never asked.
bool IsGiven(char c) { return c == ' ' || c == '-'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
char Lower(char c) { return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letters the right spelling puts in place of the child's.
constexpr Color kCorrectedInk{0.878f, 0.439f, 0.227f, 1};  // #E0703A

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
// More than ten letters take two rows, the first one the longer, spaced
// as ten in a row are, so that every button keeps a finger's width to itself
// on a small screen.
constexpr float kTwoRowPitch = 110;
constexpr float kTwoRowY[] = {-192, -298};

struct RowLayout {
  float slotY;
  float bgWidth;
  Vec3 back;
};
// The slot row by its number of slots (index n - 2). The backspace of the
// full row stands a little left of the row's end, or on a 4:3 screen its
// touch area would reach into the sound button's.
const RowLayout kRows[] = {
    {-113, 230, {160, -110, 0}}, {-113, 295, {190, -110, 0}}, {-113, 360, {223, -110, 0}},
    {-113, 425, {256, -110, 0}}, {-113, 490, {289, -110, 0}}, {-113, 555, {321, -110, 0}},
    {-113, 620, {307, -67, 0}},  {-113, 685, {335, -61, 0}},  {-114, 740, {344, -62, 0}},
};
// A longer word keeps the ten-slot row's width with narrower slots, a little
// higher, above the two rows of letter buttons.
constexpr float kLongRowWidth = 660;  // from the first slot's left edge to the last one's right
constexpr float kLongSlotY = -100;
constexpr float kLongBgHeight = 96;
}  // namespace

Main_Game2::Main_Game2() : QuizRound(88, {-788, -109, 0}, 2.0f) {
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  std::copy(letters, letters + 26, Alphabet.begin());
  Bind("InputAnswer", &Main_Game2::InputAnswer);
  Bind("TapWordBack", &Main_Game2::TapWordBack);
}

void Main_Game2::Configure(Config& c) {
  QuizRound::Configure(c);
  SlotSprite = c.Sprites("SlotSprite", 2);
  LetterSprite = c.Sprites("LetterSprite", 2);
  PicToOfClass = c.VectorByClass("PicTo", PicTo);
  TwoRowsFromOfClass = c.FloatByClass("TwoRowsFrom", 11);
}

bool Main_Game2::TwoRows(int letters) const {
  return letters > 10 || letters >= static_cast<int>(ForScreen(TwoRowsFromOfClass));
}

void Main_Game2::Awake() {
  QuizRound::Awake();
  ready_ = ready_ && SlotSprite.size() == 2 && LetterSprite.size() == 2;
  if (ready_) SlotInk = ReplyTexts[0]->color;
}

void Main_Game2::Start() {
  if (!ready_) return;  // the scene's errors say what is missing
  StartRound("NotLoad");
}

bool Main_Game2::IsNormal() const { return GameData::Current().GameMode == GameModes::Normal; }

int Main_Game2::BlankCount() const {
  if (UpCharNum <= 4) return 2;
  if (UpCharNum <= 7) return 3;
  return 4;
}

// Hard asks every letter; Normal the letters before GivenFrom.
bool Main_Game2::Finished() const { return InputPos >= GivenFrom; }

void Main_Game2::SkipGiven() {
  while (InputPos < GivenFrom && IsGiven(Question[InputPos])) userEnterResult += Question[InputPos++];
}

// ---- Start-up -------------------------------------------------------------

void Main_Game2::FitScreen() { PicTo = ForScreen(PicToOfClass); }

// ---- Question set-up ------------------------------------------------------

void Main_Game2::SetSlotText(int i, const std::string& t) {
  ReplyTexts[i]->SetText(t);
  ReplyTexts[i]->color = SlotInk;
}

// Every slot shows its right letter at once, so the child never reads a
// half-mended word; the letters put right turn over into place in the
// correction colour, the ones typed right stay as they were.
void Main_Game2::ShowRightSpelling() {
  for (int i = 0; i < UpCharNum; ++i) {
    const std::string right(1, Question[i]);
    if (ReplyTexts[i]->Text() == right) continue;
    SetSlotText(i, right);
    ReplyTexts[i]->color = kCorrectedInk;
    ReplyTexts[i]->localScale = {0, 1, 1};
    Tween::ScaleTo(ReplyTexts[i], {1, 1, 1}, 0.15f);
  }
}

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
  for (Widget* b : AnswerBtns) b->SetActive(false);
  for (Widget* r : ReplyBGs) r->SetActive(false);

  const int k = QuestionProgress + 1;
  const std::string w = NextWord(QuestionUserLan);
  Q_Pic->SetSprite("LoadImage/word/" + w);
  // A word of a teacher's pack may come without a picture. Its written word
  // would give the spelling away, so the frame shows the no-picture drawing.
  if (!Q_Pic->image || !Q_Pic->image->sprite) Q_Pic->SetSprite("UI/Notebook/EmptyPicture");

  // The scene has a slot per character of the longest word; a longer one is
  // cut to fit rather than reaching past them.
  Question = w.substr(0, std::min<size_t>(w.size(), kSlots));
  AnsList.assign(Question.begin(), Question.end());
  DownCharNum = UpCharNum = static_cast<int>(AnsList.size());

  if (IsNormal()) {
    SetToEasy();
    QuestionProgress = k;
    RefreshTimeBar();
    return;
  }

  // Hard: every letter gets a button; a space gets a hidden slot, a hyphen a
  // slot shown filled, and neither a button.
  AnsList.clear();
  for (int i = 0; i < UpCharNum; ++i) {
    const char c = Question[i];
    if (!IsGiven(c)) {
      AnsList.push_back(c);
      continue;
    }
    if (c == ' ') {
      IfHasSpace = true;
      WordSpacePos = i;
      Log::Write("Find Space ! at" + std::to_string(i));
    }
  }
  DownCharNum = std::min<int>(static_cast<int>(AnsList.size()), kButtons);
  GivenFrom = UpCharNum;
  for (int i = 0; i < DownCharNum; ++i) SetButtonUsed(i, false);
  for (int i = 0; i < UpCharNum; ++i) {
    const bool given = IsGiven(Question[i]);
    SetSlotText(i, Question[i] == '-' ? "-" : "");
    ReplyBGs[i]->SetSprite(SlotSprite[given ? 1 : 0]);
  }
  for (int i = 0; i < DownCharNum; ++i) {
    const int j = Random::Range(0, static_cast<int>(AnsList.size()));
    AnswerText[i]->SetText(std::string(1, AnsList[j]));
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

// Normal: the first two to four letters are blanks (a space or a hyphen among
// them is given, as everywhere), the rest of the word is shown.
void Main_Game2::SetToEasy() {
  const int n = UpCharNum;
  DownCharNum = 4;
  for (int i = 0; i < 4; ++i) {
    SetButtonUsed(i, false);
    AnswerBtns[i]->SetActive(true);
  }
  for (int i = 0; i < n; ++i) ReplyBGs[i]->SetActive(true);
  arrangeReplyBG();

  const int b = BlankCount();
  NewAnsList.clear();
  GivenFrom = 0;
  while (GivenFrom < n && static_cast<int>(NewAnsList.size()) < b) {
    const char c = Question[GivenFrom++];
    if (!IsGiven(c)) NewAnsList.push_back(c);
  }
  for (int i = 0; i < n; ++i) {
    const bool blank = i < GivenFrom && !IsGiven(Question[i]);
    ReplyBGs[i]->SetSprite(SlotSprite[blank ? 0 : 1]);
    SetSlotText(i, blank ? "" : std::string(1, Question[i]));
  }
  // Decoys are written like the letters they stand beside: capitals when
  // every missing letter is one, so a lower-case decoy never gives TV away.
  const bool capitals = !NewAnsList.empty() && std::all_of(NewAnsList.begin(), NewAnsList.end(), IsCapital);
  auto decoy = [&] {
    const char c = Alphabet[Random::Range(0, 26)];
    return capitals ? Upper(c) : c;
  };
  const int decoys = 4 - static_cast<int>(NewAnsList.size());
  if (decoys >= 2) {
    const char first = decoy();
    char second = decoy();
    while (second == first) {
      Log::Write("Same!");
      second = decoy();
    }
    NewAnsList.push_back(first);
    NewAnsList.push_back(second);
    for (int i = 2; i < decoys; ++i) NewAnsList.push_back(decoy());
  } else if (decoys == 1) {
    NewAnsList.push_back(decoy());
  }
  for (int j = 0; j < 4 && !NewAnsList.empty(); ++j) {
    const int r = Random::Range(0, static_cast<int>(NewAnsList.size()));
    AnswerText[j]->SetText(std::string(1, NewAnsList[r]));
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
    for (int i = 0; i < n; ++i) {
      ReplyBGs[i]->localPosition = {66.0f * i - 33.0f * (n - 1), row.slotY, 0};
      ReplyBGs[i]->localScale = {1, 1, 1};
    }
    ReplyBG->localPosition.y = -113;
    ReplyBG->size = {row.bgWidth, 109};
    BackBtnPos->localPosition = row.back;
    // Over two rows of buttons the slots stand as high as a long word's.
    if (TwoRows(DownCharNum)) {
      const float up = kLongSlotY - row.slotY;
      for (int i = 0; i < n; ++i) ReplyBGs[i]->localPosition.y += up;
      ReplyBG->localPosition.y += up;
      BackBtnPos->localPosition.y += up;
    }
  } else if (n > 10 && n <= kSlots) {
    // The slots shrink to keep the row as wide as ten of them.
    const float pitch = kLongRowWidth / n;
    const float scale = pitch / 66.0f;
    for (int i = 0; i < n; ++i) {
      ReplyBGs[i]->localPosition = {pitch * (i - (n - 1) / 2.0f), kLongSlotY, 0};
      ReplyBGs[i]->localScale = {scale, scale, 1};
    }
    ReplyBG->localPosition.y = kLongSlotY;
    ReplyBG->size = {kRows[8].bgWidth, kLongBgHeight};
    BackBtnPos->localPosition = kRows[8].back + Vec3{0, kLongSlotY - kRows[8].slotY, 0};
  }
  // A space is a gap between the words.
  for (int i = 0; i < n && i < kSlots; ++i)
    if (!IsNormal() && Question[i] == ' ') ReplyBGs[i]->SetActive(false);
}

void Main_Game2::MoveCurArrow() {
  const int i = std::clamp(InputPos, 0, kSlots - 1);
  CurWordArrow->SetActive(true);
  CurWordArrow->SetPosition(ReplyBGs[i]->Position() + Vec3{0, 53 * ReplyBGs[i]->localScale.y, 0});
}

// A capital says the same letter name as its small letter.
void Main_Game2::PlayLetter(char c) {
  if (IsGiven(c)) return;  // a space or a hyphen has no sound
  SE_Alphabet = Resources::LoadClip("Sound/Alphabet/" + std::string(1, Lower(c)));
  if (SE_Alphabet) Voice_AudioPlayer->PlayOneShot(SE_Alphabet);
}

// ---- Per frame ------------------------------------------------------------

void Main_Game2::TimeUp() { AnswerCheck(); }  // whatever has been typed is judged

// Typed letters press the first free button of that letter, a small letter
// its capital too (t presses the T of "TV"); Backspace is the backspace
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
      if (Lower(AnsListCopy[i]) == key[0] && AnswerBtns[i]->Interactable() && UI_Keyboard::Press(AnswerBtns[i])) break;
    }
  }
  UI_Keyboard::PressOnKey("back", PauseBtn);
}

// ---- Question in and out --------------------------------------------------

void Main_Game2::FirstQuestionIn() {
  StartSequence("QuestionIN", QuestionIN());
  StartSequence("OpenAnserAni", OpenAnserAni());
}

// Hidden above the screen whatever the layout scaled around it.
void Main_Game2::HideQuestion() { Q_Area->SetPosition(PicFrom); }

void Main_Game2::BringQuestionIn() { Tween::MoveTo(Q_Area, PicTo, 0.6f); }

void Main_Game2::TakeQuestionAway() {
  Tween::MoveTo(Q_Area, PicFrom, 0.6f);
  StartSequence("CloseAnserAni", CloseAnserAni());
}

Seq Main_Game2::OpenAnserAni() {
  const int m = DownCharNum;
  if (m >= 2 && m <= 10 && !TwoRows(m)) {
    const std::vector<float>& xs = kButtonX[m - 2];
    for (int i = 0; i < m; ++i) Tween::MoveTo(AnswerBtns[i], {xs[i], -244, 0}, 0.3f).Local();
  } else if (m >= 2 && m <= kButtons) {
    const int top = (m + 1) / 2;
    for (int i = 0; i < m; ++i) {
      const int row = i < top ? 0 : 1;
      const int inRow = row == 0 ? top : m - top;
      const int at = row == 0 ? i : i - top;
      const float x = kTwoRowPitch * (at - (inRow - 1) / 2.0f);
      Tween::MoveTo(AnswerBtns[i], {x, kTwoRowY[row], 0}, 0.3f).Local();
    }
  }
  co_await Wait(0.3);
}

Seq Main_Game2::CloseAnserAni() {
  for (int i = 0; i < DownCharNum && i < kButtons; ++i) {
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
  if (!ready_ || !Asking()) return;
  if (Input < 0 || Input >= static_cast<int>(AnsListCopy.size()) || !AnswerBtns[Input]->Interactable()) return;
  if (Finished()) return;
  MyProcess = Process::wait;
  PlayerTapNumList.push_back(Input);
  const char c = AnsListCopy[Input];
  SetSlotText(InputPos, std::string(1, c));
  PlayLetter(c);
  userEnterResult += c;
  Tween::ScaleTo(AnswerBtns[Input], sizeL, 0.2f);
  SetButtonUsed(Input, true);
  ++InputPos;
  SkipGiven();  // the cursor jumps over a space or a hyphen
  if (Finished()) {
    CurWordArrow->SetActive(false);  // a finished word has nowhere left to type
    AnswerCheck();
  } else {
    MyProcess = Process::Question;
    MoveCurArrow();
  }
}

// Takes back the last letter typed, and the space or hyphen the cursor
// jumped after it: the cursor lands on that letter's slot.
void Main_Game2::TapWordBack() {
  if (!ready_ || InputPos <= 0 || PlayerTapNumList.empty() || !Asking()) return;
  PlaySE("SE_turn");
  while (InputPos > 0 && IsGiven(Question[InputPos - 1])) {
    if (!userEnterResult.empty()) userEnterResult.pop_back();
    --InputPos;
  }
  if (InputPos <= 0) return;
  SetSlotText(InputPos - 1, "");
  if (!userEnterResult.empty()) userEnterResult.pop_back();
  const int last = PlayerTapNumList.back();
  SetButtonUsed(last, false);
  Tween::ScaleTo(AnswerBtns[last], sizeM, 0.1f);
  PlayerTapNumList.pop_back();
  --InputPos;
  MoveCurArrow();
}

// ---- Answers --------------------------------------------------------------

void Main_Game2::AnswerCheck() {
  CurWordArrow->SetActive(false);
  CloseQuestion();
  // Normal: the shown part completes the word (after a timeout too, so a
  // blank left empty makes it wrong).
  if (IsNormal()) userEnterResult += Question.substr(std::min<size_t>(GivenFrom, Question.size()));
  Grade(userEnterResult == Question);
  StartSequence("AnswerResultShow", AnswerResultShow());
}

Seq Main_Game2::AnswerResultShow() {
  co_await Wait(0.1);
  if (AnsResult >= 1) {
    co_await ShowRightAndSay();
    AddScore->SetActive(false);
  } else {
    ShowWrong();
    co_await Wait(0.6);
    Tween::ScaleTo(WrongImage, {0, 0, 1}, 0.3f);
    ShowRightSpelling();
    // Then each letter in turn, said as it grows.
    for (int i = 0; i < UpCharNum; ++i) {
      Tween::ScaleTo(ReplyTexts[i], {1.3f, 1.3f, 1}, 0.2f);
      PlayLetter(Question[i]);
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
