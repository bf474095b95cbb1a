// The wrong-word notebook screen through the headless game: pages and
// arrows, the empty notebook, the enlarged word, the replay chooser's
// ten-word rule, and where leaving goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_WrongWord.h"
#include "Script/Text/Text_GameMessage.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_WrongWord::Process;

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }


// Fixture for the notebook scene. Words puts a notebook in the file, Start loads the scene from it
// and keeps the controller in book, and the small helpers read the six row slots. Tests act
// through taps, or call a handler on book directly where the button is hidden or its own guard is
// in question.
struct Notebook : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_WrongWord* book = nullptr;

  void SetUp() override { h = std::make_unique<Harness>(); }

  // Words w0..w(n-1) with meanings 意0.. and miss counts 1..n in the file.
  static void Words(int n) {
    // The three lists run in parallel: entry i is one word with its meaning and its miss count.
    // The count is i + 1, so w0 has 1 and w12 has 13, and a row with mixed-up columns or a wrong
    // offset shows.
    _WrongWordData d;
    for (int i = 0; i < n; ++i) {
      d.EnglishList.push_back("w" + std::to_string(i));
      d.UserLanList.push_back("意" + std::to_string(i));
      d.WrongCount.push_back(i + 1);
    }
    WrongWordData::WrongWord() = d;
    WrongWordData::SaveData();
    WrongWordData::WrongWord() = {};  // the screen reads the file again
  }
  // Void because gtest's ASSERT macros return from the function they stand in. Errors().front() is
  // evaluated only when the check fails, so it never runs on an empty list.
  void Start() {
    ASSERT_TRUE(h->Start("Scene_WrongWord"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    book = dynamic_cast<Main_WrongWord*>(h->CurrentScene()->Controller());
    ASSERT_NE(book, nullptr);
  }
  bool Shown(const std::string& name) { return h->W(name)->ActiveInHierarchy(); }
  // i is the slot on the current page, 0 to 5, not the place in the notebook: on page 2 slot 0
  // holds w6.
  std::string Row(int i, const char* part) { return h->W("WrongWords" + std::to_string(i) + "." + part)->Text(); }
  int RowsShown() {
    int n = 0;
    // A bool adds as 0 or 1, so this counts the visible slots.
    for (int i = 0; i < 6; ++i) n += Shown("WrongWords" + std::to_string(i));
    return n;
  }
};

TEST_F(Notebook, EmptyNotebookShowsOneOfNothing) {
  Start();
  EXPECT_TRUE(Has(h->Log(), "錯誤字共0"));
  // The current page starts at 1 even with no pages, so the text reads 1/0; the next check makes
  // sure the pill is not shown.
  EXPECT_EQ(h->W("PageNumText")->Text(), "1/0");
  EXPECT_FALSE(Shown("PagePill")) << "no page count for an empty notebook";
  EXPECT_FLOAT_EQ(h->W("ReplayBtn")->color.r, GameData::ColorOFF.r) << "the replay button rests";
  EXPECT_EQ(RowsShown(), 0);
  EXPECT_FALSE(Shown("ButtonL"));
  EXPECT_FALSE(Shown("ButtonR"));
  EXPECT_TRUE(Shown("NoWordText"));
  EXPECT_EQ(h->W("NoWordText")->Text(), "無錯誤單字紀錄");
  EXPECT_EQ(h->W("TitleText")->Text(), "答錯單字一覽");
  // The list takes taps at once, even during the fade-in.
  EXPECT_EQ(book->MyProcess, P::Standby);
}

// Six rows fit a page, so 13 words split into 6 + 6 + 1. The test walks to the last page and back,
// then pushes past both ends.
TEST_F(Notebook, ThirteenWordsMakeThreePages) {
  Words(13);
  Start();
  EXPECT_EQ(h->W("PageNumText")->Text(), "1/3");
  EXPECT_EQ(RowsShown(), 6);
  EXPECT_EQ(Row(0, "EngText"), "w0");
  EXPECT_EQ(Row(0, "UserLanText"), "意0");
  // Slot 5 holds w5, whose miss count is 6.
  EXPECT_EQ(Row(5, "WrongNum"), "6");
  EXPECT_FALSE(Shown("ButtonL"));
  EXPECT_TRUE(Shown("ButtonR"));
  EXPECT_FALSE(Shown("NoWordText"));

  h->Wait(0.6);
  h->Sounds();
  h->Tap("ButtonR");
  EXPECT_EQ(h->W("PageNumText")->Text(), "2/3");
  EXPECT_EQ(Row(0, "EngText"), "w6");
  EXPECT_TRUE(Shown("ButtonL"));
  EXPECT_TRUE(Shown("ButtonR"));
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));

  h->Tap("ButtonR");
  EXPECT_EQ(h->W("PageNumText")->Text(), "3/3");
  // w12 alone is left for page 3; the five slots that were filled on page 2 must be hidden again.
  EXPECT_EQ(RowsShown(), 1);
  EXPECT_EQ(Row(0, "EngText"), "w12");
  EXPECT_EQ(Row(0, "WrongNum"), "13");
  EXPECT_FALSE(Shown("ButtonR"));
  EXPECT_TRUE(Shown("ButtonL"));

  // At the last page the arrow's handler only flips the sound.
  book->PageR();
  // CurPage counts from 1, so 3 is the last page and the extra call must not move it.
  EXPECT_EQ(book->CurPage, 3);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));

  h->Tap("ButtonL");
  h->Tap("ButtonL");
  EXPECT_EQ(h->W("PageNumText")->Text(), "1/3");
  // ButtonL is hidden on page 1, so the lower end can be tested only by calling the handler.
  book->PageL();
  EXPECT_EQ(book->CurPage, 1);
  EXPECT_EQ(h->W("PageNumText")->Text(), "1/3");
}

// The boundary of the page count: 6 words fill one page exactly, and rounding up too eagerly would
// give 1/2 and a right arrow.
TEST_F(Notebook, ExactlyOnePageHasNoArrows) {
  Words(6);
  Start();
  EXPECT_EQ(h->W("PageNumText")->Text(), "1/1");
  EXPECT_EQ(RowsShown(), 6);
  EXPECT_FALSE(Shown("ButtonL"));
  EXPECT_FALSE(Shown("ButtonR"));
}

// A notebook saved before a word was renamed ("wood" became "log") shows
// and speaks the word as it is now, with its picture.
TEST_F(Notebook, ANotebookWithAnOldSpellingShowsTheRenamedWord) {
  const std::pair<const char*, const char*> renamed[] = {
      {"wood", "log"}, {"tv", "TV"}, {"yoyo", "yo-yo"}, {"police", "police officer"}, {"red packet", "red envelope"}};
  for (const auto& [old, now] : renamed) {
    SCOPED_TRACE(old);
    // The old Harness is destroyed before SetUp builds the next, so two games never exist at once.
    h.reset();
    SetUp();
    // The old spelling is the second entry, so it lands in slot 1 beside an unchanged word, and
    // its count of 2 shows that renaming keeps the rest of the entry.
    WrongWordData::WrongWord() = {{"cat", old}, {"貓", "舊"}, {1, 2}};
    WrongWordData::SaveData();
    WrongWordData::WrongWord() = {};
    Start();
    EXPECT_EQ(Row(1, "EngText"), now);
    EXPECT_EQ(Row(1, "WrongNum"), "2");
    h->Wait(0.6);
    h->Sounds();
    h->Tap("WrongWords1");
    EXPECT_EQ(h->W("WordBigText")->Text(), now);
    EXPECT_EQ(h->W("WordBigPic")->image->SpritePath(), std::string("LoadImage/word/") + now);
    // The path alone would match even if no picture had loaded; the sprite shows that one did.
    EXPECT_NE(h->W("WordBigPic")->image->sprite, nullptr);
    h->Wait(0.35);
    EXPECT_TRUE(Has(h->Sounds(), std::string("Sound/Voice/") + now));
  }
}

// Follows one tap along the clock: the card opens at once without a voice, the word is spoken
// within 0.35 seconds, and after 0.35 + 1.2 = 1.55 seconds the card is closed and the screen takes
// taps again.
TEST_F(Notebook, TappedWordGrowsSpeaksAndShrinksInOneAndAHalfSeconds) {
  _WrongWordData d{{"cat", "dog"}, {"貓", "狗"}, {2, 1}};
  WrongWordData::WrongWord() = d;
  WrongWordData::SaveData();
  Start();
  h->Wait(0.6);
  h->Sounds();
  h->Tap("WrongWords1");
  EXPECT_EQ(book->MyProcess, P::wait);
  EXPECT_TRUE(Shown("WordBig"));
  EXPECT_EQ(h->W("WordBigText")->Text(), "dog");
  EXPECT_EQ(h->W("WordBigMeaning")->Text(), "狗") << "the enlarged card keeps the meaning";
  EXPECT_EQ(h->W("WordBigPic")->image->SpritePath(), "LoadImage/word/dog");
  auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Tap"));
  // The voice must not start with the tap; it comes while the card is up, as checked after the
  // wait.
  EXPECT_FALSE(Has(sounds, "Sound/Voice/dog"));

  h->Wait(0.35);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/dog"));
  EXPECT_NEAR(h->W("WordBigContent")->localScale.x, 1.0f, 0.1f);
  // Taps are ignored while the word shows.
  h->Tap("ButtonR");
  // Calls the handler without the button, so its own check of the state is what keeps dog from
  // turning into cat.
  book->TapWord(h->W("WrongWords0.EngText"));
  EXPECT_EQ(h->W("WordBigText")->Text(), "dog");

  h->Wait(1.2);
  EXPECT_FALSE(Shown("WordBig"));
  EXPECT_EQ(book->MyProcess, P::Standby);
  // The content ends at scale 0, the size from which the next word grows.
  EXPECT_FLOAT_EQ(h->W("WordBigContent")->localScale.x, 0);
}

// Tests both sides of the limit: 9 words bring a message that closes by itself, 10 open the
// chooser.
TEST_F(Notebook, ReplayNeedsTenWords) {
  for (int n : {9, 10}) {
    h.reset();
    SetUp();
    Words(n);
    Start();
    h->Wait(0.6);
    // The button rests below ten words and is lit from ten.
    EXPECT_FLOAT_EQ(h->W("ReplayBtn")->color.r, n < 10 ? GameData::ColorOFF.r : GameData::ColorON.r) << n;
    h->Sounds();
    h->Tap("ReplayBtn");
    auto sounds = h->Sounds();
    if (n < 10) {
      EXPECT_FALSE(Shown("ModeView"));
      EXPECT_TRUE(Shown("Msg.MessageView"));
      EXPECT_EQ(h->W("Msg.NormalMessageText")->Text(), "進行挑戰須至少10個單字!");
      EXPECT_TRUE(Has(sounds, "Sound/SE/SE_BuyFail"));
      h->Wait(1.4);  // closes by itself
      EXPECT_FALSE(Shown("Msg.MessageView"));
    } else {
      EXPECT_TRUE(Shown("ModeView"));
      EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Jump"));
      // The chooser grows into place; after this wait its scale is exactly 1.
      h->Wait(0.4);
      EXPECT_FLOAT_EQ(h->W("ModeItem")->localScale.x, 1);
      // The three replay ways: picture quiz, whole-word spelling, missing letters.
      for (int mode = 1; mode <= 3; ++mode)
        EXPECT_EQ(h->W("ModeBtn" + std::to_string(mode))->button->arg, mode);
      h->Tap("ModeClose");
      EXPECT_FALSE(Shown("ModeView"));
      EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_turn"));
      // Closing the chooser has to give the list its taps back.
      EXPECT_EQ(book->MyProcess, P::Standby);
    }
  }
}

TEST_F(Notebook, ChoosingAWayHandsTheReplayToTheLoadingScreen) {
  // 12 words, since the chooser does not open below ten.
  Words(12);
  Start();
  h->Wait(0.6);
  h->Tap("ReplayBtn");
  h->Wait(0.4);
  h->Sounds();
  h->Tap("ModeBtn2");
  // The choice travels in GameData: this flag marks the next round as a replay, and WWGameMode
  // says which way it is played.
  EXPECT_TRUE(GameData::Current().IfPLayWrongWord);
  EXPECT_EQ(GameData::Current().WWGameMode, 2);
  EXPECT_TRUE(book->IfGoGame);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_PressStart"));
  EXPECT_EQ(book->MyProcess, P::wait);
  h->Tap("ModeBtn1");  // too late: the gate stays shut
  EXPECT_EQ(GameData::Current().WWGameMode, 2);
  h->Wait(0.45);
  // The scene changes with a delay: still the notebook after 0.45 seconds, then the loading screen
  // within the next 0.2.
  EXPECT_EQ(h->SceneName(), "Scene_WrongWord");
  auto scenes = ScenesWithin(*h, 0.2);
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "Scene_Loading");
}

TEST_F(Notebook, BackGoesStraightToTheMap) {
  Start();
  h->Wait(0.6);
  h->Sounds();
  h->Tap("BackBtn");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  EXPECT_FALSE(GameData::Current().IfPLayWrongWord);
  auto scenes = ScenesWithin(*h, 0.6);
  ASSERT_GE(scenes.size(), 2u);
  // Leaving skips Scene_Loading, through which a replay goes.
  EXPECT_EQ(scenes[1], "Scene_Menu");
}

TEST_F(Notebook, StartClearsAReplayLeftOver) {
  // The flag lives in GameData, outside the screen, so it can outlast the round that set it.
  GameData::Current().IfPLayWrongWord = true;
  Start();
  EXPECT_FALSE(GameData::Current().IfPLayWrongWord);
}

// The notebook keeps words: their meanings show in the script the player
// reads now, under a title in the same script. A word no list holds keeps
// the meaning it was missed with.
TEST_F(Notebook, MeaningsFollowThePlayersScript) {
  struct Case {
    int lan;
    const char* code;
    std::vector<std::string> recorded, shown;
    const char* title;
  };
  // Meanings are recorded in one script and expected in the other, both ways round. The entry for
  // w0 must come through unchanged.
  const Case cases[] = {
      {0, "TW", {"猫", "鱼", "鸭子", "意0"}, {"貓", "魚", "鴨子", "意0"}, "答錯單字一覽"},
      {1, "CN", {"貓", "魚", "鴨子", "意0"}, {"猫", "鱼", "鸭子", "意0"}, "答错单词一览"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    h = std::make_unique<Harness>();
    WrongWordData::WrongWord() = _WrongWordData{{"cat", "fish", "duck", "w0"}, c.recorded, {1, 1, 1, 1}};
    WrongWordData::SaveData();
    WrongWordData::WrongWord() = {};
    Prefs::SetInt("UserLan", c.lan);  // the player switched script since
    GameData::Current().UserLanguage = c.code;
    Start();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(i, "UserLanText"), c.shown[i]) << i;
    EXPECT_EQ(h->W("TitleText")->Text(), c.title);
    // The enlarged word and a replay take the same meanings.
    EXPECT_EQ(WrongWordData::WrongWord().UserLanList, c.shown);
  }
}

// Full size holds down to 1152. At 960 the two factors differ, 0.86 across and 0.88 down, so x and
// y are checked separately.
TEST_F(Notebook, NarrowScreensShrinkTheList) {
  struct Case {
    int w;
    float sx, sy;
  } cases[] = {{1280, 1, 1}, {1152, 1, 1}, {1080, 0.93f, 0.93f}, {960, 0.86f, 0.88f}};
  for (auto& c : cases) {
    Harness::Setup s;
    s.width = c.w;
    h = std::make_unique<Harness>(s);
    Start();
    EXPECT_FLOAT_EQ(h->W("WordAllUI")->localScale.x, c.sx) << c.w;
    EXPECT_FLOAT_EQ(h->W("WordAllUI")->localScale.y, c.sy) << c.w;
  }
}

}  // namespace
