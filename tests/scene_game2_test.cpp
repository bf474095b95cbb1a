// The spelling round, driven through the headless game: Hard spells the whole
// word (a space has a hidden slot the cursor jumps), Normal fills in the first
// letters; letter sounds, backspace, input gates, timeout spelling, the hurry
// effect and the hand-over to the result page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Game2.h"
#include "Script/UI/UI_WordReview.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_Game2::Process;

std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

struct Game2 : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Game2* game = nullptr;

  void SetUp() override { Fresh(); }
  void Fresh() {
    // Destroys the old harness before the new one is built. Assigning make_unique directly would
    // construct the second while the first was still alive.
    h.reset();
    h = std::make_unique<Harness>();
  }

  // The round's ten words (the list is repeated to ten), meanings m0..m9.
  static void HandOver(int gameMode, std::vector<std::string> words) {
    auto& q = GameData::Current().QuestionData;
    q.EnglishList.clear();
    q.UserLanList.clear();
    for (int i = 0; i < 10; ++i) {
      q.EnglishList.push_back(words[i % words.size()]);
      q.UserLanList.push_back("m" + std::to_string(i));
    }
    q.OtherAnswerList.clear();
    GameData::Current().GameMode = gameMode;
    GameData::Current().IfLoadStageData = true;
  }

  // Opens the scene, runs one frame and then fetches the controller. A failing ASSERT here leaves
  // only this helper, not the test that called it. The front() of the error list is evaluated only
  // when the check fails, so it is not reached on an empty list.
  void Start() {
    ASSERT_TRUE(h->Start("Scene_GameMode2"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    game = dynamic_cast<Main_Game2*>(h->CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);
  }
  // Steps frame by frame, at 60 to the second, until input opens; the default limit of 12 seconds
  // is 720 frames. The state is tested before each step, so the call returns at once when a
  // question is already open. After a finished word the state is wait, so the same call carries a
  // test on to the next question.
  void UntilQuestion(double limit = 12) {
    for (int i = 0; i < limit * 60 && game->MyProcess != P::Question; ++i) h->Frames(1);
    ASSERT_EQ(game->MyProcess, P::Question);
  }
  Widget* Slot(int i) { return h->W("ReplyBGs" + std::to_string(i)); }
  std::string SlotText(int i) { return h->W("ReplyTexts" + std::to_string(i))->Text(); }
  Widget* Button(int i) { return h->W("AnswerBtns" + std::to_string(i)); }
  // The letters on the buttons in use, in button order.
  std::string Buttons() { return std::string(game->AnsListCopy.begin(), game->AnsListCopy.end()); }
  // Index of a free button carrying c (the last such one when `last`).
  int ButtonOf(char c, bool last = false) {
    int found = -1;
    for (int i = 0; i < game->DownCharNum; ++i)
      if (game->AnsListCopy[i] == c && Button(i)->Interactable()) {
        found = i;
        if (!last) break;
      }
    return found;
  }
  // Spells letters by tapping, looking up each button only after the previous tap has taken
  // effect: the two p's of "apple" therefore land on two different buttons. A letter with no free
  // button fails the test and ends the typing.
  void Type(const std::string& letters) {
    for (char c : letters) {
      const int i = ButtonOf(c);
      if ((c == ' ' || c == '-') && i < 0) continue;  // the whole word: a space or hyphen has no button
      ASSERT_GE(i, 0) << "no free button for '" << c << "'";
      // Tap gives back the name of the control it hit; comparing it shows that the tap really
      // landed on this button.
      EXPECT_EQ(h->Tap("AnswerBtns" + std::to_string(i)), "AnswerBtns" + std::to_string(i));
    }
  }
  // The cursor arrow stands 53 units above the slot it points at (less over
  // the smaller slots of a long word).
  void ExpectArrowOver(int slot) {
    const Vec3 a = h->W("CurWordArrow")->Position(), s = Slot(slot)->Position();
    EXPECT_NEAR(a.x, s.x, 0.01f) << "slot " << slot;
    EXPECT_NEAR(a.y, s.y + 53 * Slot(slot)->localScale.y, 0.01f) << "slot " << slot;
  }
};

TEST_F(Game2, StartUpPicksThePageBackgroundTheHatAndTheVolumes) {
  struct Case {
    bool replay;
    int map;
    int hat;
    int volBG, volSE;
    const char* background;
  };
  for (const Case& c : {Case{false, 1, 0, 1, 1, "LoadImage/map/map0"}, Case{false, 4, 7, 0, 1, "LoadImage/map/map4"},
                        Case{true, 4, 12, 1, 0, "LoadImage/map/map10"}}) {
    SCOPED_TRACE(c.background);
    Fresh();
    HandOver(2, {"cat"});
    GameData::Current().IfPLayWrongWord = c.replay;
    GameData::Current().CurMap = c.map;
    Prefs::SetInt("CatDeco", c.hat);
    if (c.hat) Prefs::SetInt("BuyItem" + std::to_string(c.hat), 1);
    Prefs::SetInt("VolBG", c.volBG);
    Prefs::SetInt("VolSE", c.volSE);
    Start();
    EXPECT_EQ(h->W("BG")->image->sprite->Path(), c.background);
    EXPECT_EQ(game->CurDecoNum, c.hat);
    for (int i = 1; i <= 11; ++i) {
      Widget* hat = h->W("CatDeco" + std::to_string(i));
      EXPECT_EQ(hat->ActiveSelf(), c.hat != 0) << i;
      if (c.hat) {
        EXPECT_EQ(hat->image->sprite->Path(), "LoadImage/Clothes/C" + std::to_string(c.hat)) << i;
      }
    }
    EXPECT_FLOAT_EQ(h->W("BG_AudioPlayer")->audio->Volume(), c.volBG ? 0.8f : 0.0f);
    EXPECT_FLOAT_EQ(h->W("SE_AudioPlayer")->audio->Volume(), c.volSE ? 1.0f : 0.0f);
  }
}

TEST_F(Game2, IntroIgnoresEveryTapThenSpreadsTheLetters) {
  HandOver(2, {"cat"});
  Start();
  h->Wait(1.0);
  EXPECT_EQ(h->W("StartSatgeNum")->Text(), "Stage 1");
  // Sounds() hands over what was played since the previous call and clears it. Calling it without
  // using the result discards earlier sounds, so the check after the taps sees only what the taps
  // caused.
  h->Sounds();
  for (const char* control : {"AnswerBtns0", "AnswerBtns1", "BackBtnPos", "SoundBtn", "PauseBtn"}) h->Tap(control);
  EXPECT_EQ(game->MyProcess, P::Ready);
  EXPECT_EQ(game->InputPos, 0);
  EXPECT_TRUE(game->PlayerTapNumList.empty());
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  EXPECT_TRUE(h->Sounds().empty());
  // Before the spread every button waits at the gathering point.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Button(i)->localPosition.x, 0.0f);
  // One frame in Start, 1.0 s and 2.45 s add up to 3.47 s. The next wait of 0.2 s crosses into
  // Question, so the two checks pin the opening of input to that short span.
  h->Wait(2.45);  // 3.47 s: entrance and spread under way, no input yet
  EXPECT_EQ(game->MyProcess, P::Ready);
  h->Wait(0.2);
  EXPECT_EQ(game->MyProcess, P::Question);
  // Three buttons lie 180 apart and centred on zero; the y of -244 is their single row.
  const float xs[] = {-180, 0, 180};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Button(i)->localPosition.x, xs[i], 0.01f);
    EXPECT_NEAR(Button(i)->localPosition.y, -244, 0.01f);
  }
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_count"),
            2);  // the first was heard before the taps
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Flip"));
  EXPECT_TRUE(Has(sounds, "Sound/Voice/cat"));
}

TEST_F(Game2, HardCatIsSpelledLetterByLetter) {
  HandOver(2, {"cat"});
  Start();
  UntilQuestion();
  EXPECT_EQ(game->UpCharNum, 3);
  EXPECT_EQ(game->DownCharNum, 3);
  EXPECT_EQ(Sorted(Buttons()), "act");
  EXPECT_EQ(game->MaxTime, 12.0f);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Slot(i)->ActiveSelf(), i < 3) << i;
    EXPECT_EQ(Button(i)->ActiveSelf(), i < 3) << i;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SlotText(i), "");
    EXPECT_NEAR(Slot(i)->localPosition.x, 66.0f * i - 66.0f, 0.01f);
  }
  EXPECT_EQ(h->W("ReplyBG")->size.x, 295.0f);
  EXPECT_NEAR(h->W("BackBtnPos")->localPosition.x, 190, 0.01f);
  ExpectArrowOver(0);
  h->Sounds();

  Type("ca");
  EXPECT_EQ(game->MyProcess, P::Question);
  EXPECT_EQ(game->userEnterResult, "ca");
  EXPECT_EQ(SlotText(0), "c");
  EXPECT_EQ(SlotText(1), "a");
  ExpectArrowOver(2);
  const int used = game->PlayerTapNumList.front();
  EXPECT_FALSE(Button(used)->Interactable());
  h->Wait(0.25);
  EXPECT_NEAR(Button(used)->localScale.x, 0.88f, 0.01f);
  Type("t");
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_FALSE(h->W("CurWordArrow")->ActiveSelf());  // a finished word has no cursor
  EXPECT_EQ(game->AnsResult, 3);
  EXPECT_EQ(AnsResultData::Current().score, 100);
  EXPECT_TRUE(AnsResultData::Current().AnsCorrect[0]);
  auto sounds = h->Sounds();
  for (const char* letter : {"Sound/Alphabet/c", "Sound/Alphabet/a", "Sound/Alphabet/t"})
    EXPECT_EQ(CountOf(sounds, letter), 1) << letter;
  h->Wait(0.45);
  EXPECT_EQ(h->W("ScoreAddNum")->Text(), "+100");
  EXPECT_TRUE(h->W("AddScore")->ActiveSelf());
  EXPECT_GT(h->W("CorrectImage")->localScale.x, 0.9f);
  EXPECT_GE(game->NowCatId, 1);
  EXPECT_LE(game->NowCatId, 4);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_AnswerO"));
  EXPECT_EQ(SlotText(2), "t");  // the player's letters stay
  UntilQuestion();
  EXPECT_EQ(game->QuestionProgress, 2);
  EXPECT_EQ(game->InputPos, 0);
  EXPECT_TRUE(h->W("CurWordArrow")->ActiveSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Button(i)->Interactable());
    EXPECT_NEAR(Button(i)->localScale.x, 1.0f, 0.01f);
  }
}

TEST_F(Game2, HardSpaceHasAHiddenSlotAndOneBackspaceTakesBothBack) {
  HandOver(2, {"ice cream"});
  Start();
  UntilQuestion();
  EXPECT_TRUE(Has(h->Log(), "Find Space ! at3"));
  // The space counts as a slot but not as a button: nine characters give nine positions, of which
  // index 3 is hidden, and eight letters to tap.
  EXPECT_EQ(game->UpCharNum, 9);
  EXPECT_EQ(game->DownCharNum, 8);
  EXPECT_TRUE(game->IfHasSpace);
  EXPECT_EQ(game->WordSpacePos, 3);
  EXPECT_EQ(game->MaxTime, 17.0f);
  EXPECT_EQ(Sorted(Buttons()), "acceeimr");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i)->ActiveSelf(), i < 9 && i != 3) << i;
  EXPECT_FALSE(Button(8)->ActiveSelf());
  EXPECT_EQ(h->W("ReplyBG")->size.x, 685.0f);

  Type("ice");
  // Three taps move the cursor by four: after the "e" at index 2 it would stand on the space at 3,
  // so it goes on to 4 and the space is added to the entered text.
  EXPECT_EQ(game->InputPos, 4);
  EXPECT_EQ(game->userEnterResult, "ice ");
  ExpectArrowOver(4);
  const int eButton = game->PlayerTapNumList.back();
  h->Sounds();
  EXPECT_EQ(h->Tap("BackBtnPos"), "BackBtnPos");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_turn"));
  // One backspace steps from 4 over the space at 3 and removes the "e" at 2. The tap list drops
  // from three entries to two, since the space was never a tap.
  EXPECT_EQ(game->InputPos, 2);
  EXPECT_EQ(game->userEnterResult, "ic");
  EXPECT_EQ(SlotText(2), "");
  EXPECT_TRUE(Button(eButton)->Interactable());
  EXPECT_EQ(game->PlayerTapNumList.size(), 2u);
  ExpectArrowOver(2);

  Type("e cream");
  EXPECT_EQ(game->userEnterResult, "ice cream");
  EXPECT_EQ(game->AnsResult, 3);
}

TEST_F(Game2, RepeatedLettersMayBeTappedInEitherOrder) {
  for (bool laterFirst : {false, true}) {
    SCOPED_TRACE(laterFirst ? "second p first" : "first p first");
    Fresh();
    HandOver(2, {"apple"});
    Start();
    UntilQuestion();
    Type("a");
    const int p = ButtonOf('p', laterFirst);
    ASSERT_GE(p, 0);
    h->Tap("AnswerBtns" + std::to_string(p));
    Type("ple");
    EXPECT_EQ(game->userEnterResult, "apple");
    EXPECT_GT(game->AnsResult, 0);
    EXPECT_EQ(AnsResultData::Current().CorrectCount, 1);
  }
}

TEST_F(Game2, NormalDogFillsTheFirstTwoLetters) {
  HandOver(22, {"dog"});
  Start();
  UntilQuestion();
  // Four buttons are the two missing letters plus two decoys.
  EXPECT_EQ(game->DownCharNum, 4);
  EXPECT_EQ(game->MaxTime, 10.0f);
  EXPECT_NEAR(game->NowTime, 10.0f, 0.5f);
  EXPECT_EQ(SlotText(0), "");
  EXPECT_EQ(SlotText(1), "");
  EXPECT_EQ(SlotText(2), "g");
  EXPECT_EQ(Slot(2)->image->sprite->Path(), "UI/Quiz/LetterSlotGiven");
  EXPECT_EQ(Slot(0)->image->sprite->Path(), "UI/Quiz/LetterSlot");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Button(i)->ActiveSelf(), i < 4) << i;
  // d and o, and two decoys that differ from each other.
  std::string letters = Buttons();
  ASSERT_EQ(letters.size(), 4u);
  // Removes one occurrence of each missing letter, so that what remains in the string is exactly
  // the decoys.
  for (char c : {'d', 'o'}) {
    auto at = letters.find(c);
    ASSERT_NE(at, std::string::npos) << c;
    letters.erase(at, 1);
  }
  EXPECT_NE(letters[0], letters[1]);
  Type("d");
  EXPECT_EQ(game->MyProcess, P::Question);
  Type("o");
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_EQ(game->userEnterResult, "dog");
  EXPECT_GT(game->AnsResult, 0);
}

TEST_F(Game2, NormalBlanksAndDecoysFollowTheLength) {
  // In these cases the missing letters and decoys add up to four buttons: "TV" has 2 + 2, "cheese"
  // 3 + 1 and "chocolate" 4 + 0.
  struct Case {
    std::string word;
    std::string missing;  // the letters to fill in; a space or hyphen among them stays shown
    int decoys;           // buttons carrying a letter that is not missing
  };
  for (const Case& c : {Case{"cheese", "che", 1}, Case{"chocolate", "choc", 0}, Case{"watermelon", "wate", 0},
                        Case{"ice cream", "icec", 0}, Case{"yo-yo", "yoy", 1}, Case{"TV", "TV", 2},
                        Case{"police officer", "poli", 0}}) {
    SCOPED_TRACE(c.word);
    Fresh();
    HandOver(22, {c.word});
    Start();
    UntilQuestion();
    // The first slots holding the missing letters are blank, everything else shown.
    size_t asked = 0;
    // Rebuilds the expected row while walking the word. For "ice cream" the blanks are i, c, e and
    // the c at index 4; the space between them is passed over without being counted, and "ream" is
    // shown. For "yo-yo" only the last o is given.
    for (int i = 0; i < static_cast<int>(c.word.size()); ++i) {
      const char ch = c.word[i];
      const bool blank = asked < c.missing.size() && ch != ' ' && ch != '-';
      if (blank) ++asked;
      EXPECT_EQ(SlotText(i), blank ? "" : std::string(1, ch)) << i;
      EXPECT_EQ(Slot(i)->image->sprite->Path(), blank ? "UI/Quiz/LetterSlot" : "UI/Quiz/LetterSlotGiven") << i;
      // In this mode even the slot of a space stays active, whereas Hard hides it.
      EXPECT_TRUE(Slot(i)->ActiveSelf()) << i;
    }
    std::string letters = Buttons();
    for (char m : c.missing) {
      auto at = letters.find(m);
      ASSERT_NE(at, std::string::npos) << m;
      // Erasing one occurrence at a time matters for "chocolate", whose missing letters "choc"
      // need two separate buttons with a c.
      letters.erase(at, 1);
    }
    EXPECT_EQ(letters.size(), static_cast<size_t>(c.decoys));
    if (c.decoys == 2) {
      EXPECT_NE(letters[0], letters[1]);
    }
    // Decoys beside capitals are capitals, so the case gives nothing away.
    for (char d : letters) EXPECT_EQ(std::isupper(static_cast<unsigned char>(d)) != 0, c.word == "TV") << d;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NE(game->AnsListCopy[i], ' ');
      EXPECT_NE(game->AnsListCopy[i], '-');
      EXPECT_EQ(h->W("AnswerText" + std::to_string(i))->Text(), std::string(1, game->AnsListCopy[i]));
    }
    // The question ends when the last blank is filled, not before.
    Type(c.missing.substr(0, c.missing.size() - 1));
    EXPECT_EQ(game->MyProcess, P::Question);
    Type(c.missing.substr(c.missing.size() - 1));
    EXPECT_EQ(game->MyProcess, P::wait);
    // The entered text ends up as the full word, including the letters that were given and never
    // typed.
    EXPECT_EQ(game->userEnterResult, c.word);
    EXPECT_GT(game->AnsResult, 0);
  }
}

// Hard asks every letter, capitals as they are written; a space is a gap and
// a hyphen a slot shown filled, and the cursor jumps both.
TEST_F(Game2, HardAsksTheLettersAndGivesSpacesAndHyphens) {
  // buttons holds the letters to tap, gaps the indices of hidden slots (spaces), and hyphens the
  // indices of visible slots that are already filled.
  struct Case {
    std::string word;
    std::string buttons;  // sorted
    std::vector<int> gaps;
    std::vector<int> hyphens;
    float time;
  };
  // The expected times come to 9 seconds plus one for each letter button, separators not counted:
  // "yo-yo" has 4 letters and 13 seconds, "police officer" has 13 letters and 22 seconds.
  for (const Case& c : {Case{"yo-yo", "ooyy", {}, {2}, 13}, Case{"TV", "TV", {}, {}, 11},
                        Case{"T-shirt", "Thirst", {}, {1}, 15}, Case{"police officer", "policeofficer", {6}, {}, 22}}) {
    SCOPED_TRACE(c.word);
    Fresh();
    HandOver(2, {c.word});
    Start();
    UntilQuestion();
    const int n = static_cast<int>(c.word.size());
    EXPECT_EQ(game->UpCharNum, n);
    EXPECT_EQ(Sorted(Buttons()), Sorted(c.buttons));
    EXPECT_EQ(game->MaxTime, c.time);
    auto has = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
    for (int i = 0; i < Main_Game2::kSlots; ++i) {
      EXPECT_EQ(Slot(i)->ActiveSelf(), i < n && !has(c.gaps, i)) << i;
      if (has(c.hyphens, i)) {
        EXPECT_EQ(SlotText(i), "-");
        EXPECT_EQ(Slot(i)->image->sprite->Path(), "UI/Quiz/LetterSlotGiven");
      }
    }
    for (int i = 0; i < Main_Game2::kButtons; ++i)
      EXPECT_EQ(Button(i)->ActiveSelf(), i < static_cast<int>(c.buttons.size())) << i;

    // Up to the first space or hyphen, then back over it.
    const size_t sep = c.word.find_first_of(" -");
    // Traced for "yo-yo", where sep is 2: typing "yo" gives "yo-" with the arrow over slot 3, and
    // one backspace leaves "y" with the cursor at 1. "T-shirt" has sep 1 and so goes back to an
    // empty text at slot 0. The sums with sep - 1 need a word that does not begin with a
    // separator.
    if (sep != std::string::npos) {
      Type(c.word.substr(0, sep));
      EXPECT_EQ(game->userEnterResult, c.word.substr(0, sep + 1));
      ExpectArrowOver(static_cast<int>(sep) + 1);
      EXPECT_EQ(h->Tap("BackBtnPos"), "BackBtnPos");
      EXPECT_EQ(game->userEnterResult, c.word.substr(0, sep - 1));
      EXPECT_EQ(game->InputPos, static_cast<int>(sep) - 1);
      EXPECT_EQ(SlotText(static_cast<int>(sep) - 1), "");
      // Backing over a hyphen must leave it displayed, as it belongs to the row and not to the
      // player's input; the slot of a space has no text.
      EXPECT_EQ(SlotText(static_cast<int>(sep)), has(c.hyphens, static_cast<int>(sep)) ? "-" : "");
      ExpectArrowOver(static_cast<int>(sep) - 1);
      // Retypes from the letter just removed, so the string contains the separator again; Type
      // skips it because no button carries it.
      Type(c.word.substr(sep - 1));
    } else {
      Type(c.word);
    }
    EXPECT_EQ(game->userEnterResult, c.word);
    EXPECT_GT(game->AnsResult, 0);
  }
}

// On a keyboard a capital is typed as its small letter (or with shift).
TEST_F(Game2, TypingASmallLetterPressesItsCapital) {
  HandOver(2, {"TV"});
  Start();
  UntilQuestion();
  // The only button is a capital T, so the small letter has to find it. The frame that follows
  // gives the game a chance to process the key.
  h->Cmd("key t");
  h->Frames(1);
  EXPECT_EQ(game->userEnterResult, "T");
  h->Cmd("key -");  // nothing to type there
  h->Frames(1);
  EXPECT_EQ(game->userEnterResult, "T");
  h->Cmd("key V");
  h->Frames(1);
  EXPECT_EQ(game->userEnterResult, "TV");
  EXPECT_GT(game->AnsResult, 0);
}

// A word longer than ten keeps the row as wide as ten slots, with smaller
// slots, and its letters in two rows of buttons.
TEST_F(Game2, ALongWordFitsTheRowAndTakesTwoRowsOfLetters) {
  HandOver(2, {"police officer"});
  Start();
  UntilQuestion();
  EXPECT_EQ(game->DownCharNum, 13);
  const float left = Slot(0)->localPosition.x, right = Slot(13)->localPosition.x;
  // Opposite x values at both ends show that the fourteen slots are centred.
  EXPECT_NEAR(left, -right, 0.01f);
  EXPECT_LT(Slot(0)->localScale.x, 1.0f);
  // The slots' art, edge to edge, stays within the ten-slot row's plate.
  const float half = 62 * Slot(0)->localScale.x / 2;
  // The left side is the full width from the outer edge of the first slot to that of the last.
  // With a plate of 740 it may be at most 680.
  EXPECT_LE(right + half - (left - half), h->W("ReplyBG")->size.x - 60);
  EXPECT_EQ(h->W("ReplyBG")->size.x, 740.0f);
  // Collects the distinct heights of the buttons. Exact float comparison works here because
  // buttons of one row are expected to share the very same y.
  std::vector<float> rows;
  for (int i = 0; i < 13; ++i) {
    const float y = Button(i)->localPosition.y;
    if (std::find(rows.begin(), rows.end(), y) == rows.end()) rows.push_back(y);
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GE(std::abs(rows[0] - rows[1]), 92.0f);  // the rows never touch
  // No two buttons of a row overlap.
  for (int i = 0; i < 13; ++i)
    for (int j = i + 1; j < 13; ++j)
      if (Button(i)->localPosition.y == Button(j)->localPosition.y) {
        EXPECT_GE(std::abs(Button(i)->localPosition.x - Button(j)->localPosition.x), 92.0f) << i << " " << j;
      }
}

TEST_F(Game2, TimeoutIsWrongAndSpellsTheWholeWord) {
  HandOver(2, {"cat"});
  Start();
  UntilQuestion();
  Type("ca");
  h->Sounds();
  h->Wait(9.2);  // under 3 s left
  EXPECT_TRUE(game->isPlayNoTime);
  EXPECT_EQ(game->NowCatId, 9);
  for (int f = 0; f < 240 && game->MyProcess == P::Question; ++f) h->Frames(1);
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_EQ(game->NowTime, 0.0f);
  EXPECT_EQ(h->W("TimeText")->Text(), "0.0");
  EXPECT_EQ(game->AnsResult, -1);
  EXPECT_FALSE(AnsResultData::Current().AnsCorrect[0]);
  EXPECT_FALSE(game->isPlayNoTime);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_NoTime"), 1);
  h->Wait(0.45);
  EXPECT_GT(h->W("WrongImage")->localScale.x, 0.9f);
  EXPECT_GE(game->NowCatId, 5);
  EXPECT_LE(game->NowCatId, 8);
  EXPECT_EQ(SlotText(2), "");
  h->Wait(1.5);  // 1.95 s: the spelling reached the last slot
  EXPECT_EQ(SlotText(0), "c");
  EXPECT_EQ(SlotText(1), "a");
  EXPECT_EQ(SlotText(2), "t");
  auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_AnswerX"));
  for (const char* letter : {"Sound/Alphabet/c", "Sound/Alphabet/a", "Sound/Alphabet/t"})
    EXPECT_EQ(CountOf(sounds, letter), 1) << letter;
  EXPECT_FALSE(Has(sounds, "Sound/Voice/cat"));
  h->Wait(0.55);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/cat"));
}

// After a miss the right word stands in the slots at once, never a mix of the
// child's letters and the right ones: the letters put right turn over in
// their own colour, then each letter is said in turn as before, and the
// word's voice comes at its usual moment.
TEST_F(Game2, AMissShowsTheRightWordAtOnceThenSaysItsLetters) {
  struct Case {
    int mode;
    const char* word;
    const char* typed;  // the letters the child taps
  } cases[] = {{2, "cat", "tac"}, {2, "ice cream", "eci crmae"}, {22, "chocolate", "ohcc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Fresh();
    HandOver(c.mode, {c.word});
    Start();
    UntilQuestion();
    const Color ink = h->W("ReplyTexts0")->color;
    Type(c.typed);
    ASSERT_EQ(game->MyProcess, P::wait);
    h->Sounds();
    h->Wait(0.75);  // the wrong mark has just gone
    const std::string word = c.word, typed = c.typed;
    std::string shown;
    for (size_t i = 0; i < word.size(); ++i) shown += SlotText(static_cast<int>(i));
    EXPECT_EQ(shown, word);
    // The letters typed right and the ones given keep the ink; the others are marked.
    for (size_t i = 0; i < word.size(); ++i) {
      if (word[i] == ' ') continue;
      const bool kept = i >= typed.size() || typed[i] == word[i];
      EXPECT_EQ(h->W("ReplyTexts" + std::to_string(i))->color == ink, kept) << i;
    }
    auto sounds = h->Sounds();
    EXPECT_TRUE(Has(sounds, std::string("Sound/Alphabet/") + word[0]));
    EXPECT_FALSE(Has(sounds, std::string("Sound/Alphabet/") + word[1]));
    // Each letter is said 0.5 s after the one before, the word 0.2 s after the last.
    h->Wait(0.5 * static_cast<double>(word.size()) + 0.1);
    EXPECT_FALSE(Has(h->Sounds(), "Sound/Voice/" + word));
    h->Wait(0.1);
    EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/" + word));
  }
}

// The right spelling after a miss says every letter, a capital by the name of
// its letter, and nothing for the hyphen.
TEST_F(Game2, ASpelledWordSaysItsLettersButNotItsHyphen) {
  HandOver(2, {"T-shirt"});
  Start();
  UntilQuestion();
  h->Sounds();
  // Lets the clock run out without any input; 20 seconds is above the 15 this word is given.
  for (int f = 0; f < 20 * 60 && game->MyProcess == P::Question; ++f) h->Frames(1);
  EXPECT_EQ(game->AnsResult, -1);
  // Allows 0.9 s before the spelling and half a second for each of the seven characters, 4.4 s in
  // total.
  h->Wait(0.9 + 7 * 0.5);
  auto sounds = h->Sounds();
  // The t is expected twice, once for the capital T and once for the final t, since both use the
  // same small-letter sound file. The last character of the path tells which letter is meant.
  for (const char* letter :
       {"Sound/Alphabet/t", "Sound/Alphabet/s", "Sound/Alphabet/h", "Sound/Alphabet/i", "Sound/Alphabet/r"})
    EXPECT_EQ(CountOf(sounds, letter), std::string(letter).back() == 't' ? 2 : 1) << letter;
  for (const auto& s : sounds) EXPECT_EQ(s.find("Sound/Alphabet/-"), std::string::npos) << s;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(SlotText(i), std::string(1, std::string("T-shirt")[i])) << i;
}

TEST_F(Game2, TenLettersStartWithNineteenSecondsAndHurryOnce) {
  HandOver(2, {"watermelon"});
  Start();
  UntilQuestion();
  EXPECT_EQ(game->MaxTime, 19.0f);
  EXPECT_EQ(h->W("ReplyBG")->size.x, 740.0f);
  EXPECT_NEAR(Slot(0)->localPosition.y, -114, 0.01f);
  // Ten buttons still fit in one row, but closer together: from -495 to 495 there are nine gaps of
  // 110, against 180 for a three-letter word.
  EXPECT_NEAR(Button(0)->localPosition.x, -495, 0.01f);
  EXPECT_NEAR(Button(9)->localPosition.x, 495, 0.01f);
  h->Sounds();
  // After 15 seconds 4 of the 19 are left and the hurry must be off; 1.2 more leave 2.8 and it
  // must be on. One further second shows that its sound is not started again on later frames.
  h->Wait(15.0);
  EXPECT_FALSE(game->isPlayNoTime);
  h->Wait(1.2);
  EXPECT_TRUE(game->isPlayNoTime);
  h->Wait(1.0);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_NoTime"), 1);
  Type("w");  // a letter does not stop the hurry
  EXPECT_TRUE(game->isPlayNoTime);
}

TEST_F(Game2, TapsThatDoNothing) {
  HandOver(2, {"cat"});
  Start();
  UntilQuestion();
  h->Sounds();
  // Backspace at the first slot.
  h->Tap("BackBtnPos");
  EXPECT_EQ(game->InputPos, 0);
  EXPECT_FALSE(Has(h->Sounds(), "Sound/SE/SE_turn"));
  // A second tap on a used button.
  const int c = ButtonOf('c');
  h->Tap("AnswerBtns" + std::to_string(c));
  h->Tap("AnswerBtns" + std::to_string(c));
  // Calls the controller directly, past the disabled widget, so that its own check against a used
  // button is tested as well.
  game->InputAnswer(c);
  EXPECT_EQ(game->InputPos, 1);
  EXPECT_EQ(game->PlayerTapNumList.size(), 1u);
  // While paused: no letters, no backspace, no voice, no time.
  EXPECT_EQ(h->Tap("PauseBtn"), "PauseBtn");
  EXPECT_TRUE(h->W("PauseView")->ActiveSelf());
  const float left = game->NowTime;
  // The pause view may catch real taps, so the methods are called directly to show that they check
  // the pause themselves. Sounds are cleared after them and just before PlayVoice, which makes the
  // empty list below speak for the voice.
  game->InputAnswer(ButtonOf('a'));
  game->TapWordBack();
  h->Sounds();
  game->PlayVoice();
  h->Wait(1.0);
  EXPECT_EQ(game->NowTime, left);
  EXPECT_EQ(game->InputPos, 1);
  EXPECT_TRUE(h->Sounds().empty());
  EXPECT_EQ(h->Tap("Pause.Resume"), "Pause.Resume");
  EXPECT_EQ(game->MyProcess, P::Question);
  // During the answer display.
  Type("at");
  EXPECT_EQ(game->MyProcess, P::wait);
  // Lets the answer display get going and clears its sounds, so that anything recorded afterwards
  // would come from the three taps.
  h->Wait(0.2);
  h->Sounds();
  h->Tap("PauseBtn");
  h->Tap("BackBtnPos");
  h->Tap("SoundBtn");
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  // The cursor rests at 3, one past the last slot, and the ignored backspace must not move it.
  EXPECT_EQ(game->InputPos, 3);
  EXPECT_TRUE(h->Sounds().empty());
}

TEST_F(Game2, StateReportsTheRound) {
  HandOver(2, {"ice cream"});
  Start();
  UntilQuestion();
  Type("i");
  // Reads the round through the state command instead of the controller's fields, so the names
  // used here are keys of that report.
  auto s = h->Cmd("state")["Screen"];
  EXPECT_EQ(s["class"], "Main_Game2");
  EXPECT_EQ(s["MyProcess"], "Question");
  EXPECT_EQ(s["Question"], "ice cream");
  EXPECT_EQ(s["userEnterResult"], "i");
  EXPECT_EQ(s["InputPos"], 1);
  EXPECT_EQ(s["WordSpacePos"], 3);
  // Eight entries for a nine-character word, as the space has no button.
  EXPECT_EQ(s["AnsListCopy"].size(), 8u);
}

}  // namespace
