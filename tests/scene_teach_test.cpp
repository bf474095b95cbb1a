// The teaching panel opened from the stage map: the presentation word by
// word with its counter, voice and paw, the tenth word staying on view,
// longer stages, replay and close at any moment, and the music lowered
// while it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Menu.h"
#include "Script/UI/UI_TeachView.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// The game's resources with stage 1 replaced by a stage of eleven words.
struct LongStage {
  fs::path root;
  LongStage() {
    // The process id keeps test processes that run at the same time out of each other's folder. A
    // folder left by an earlier process with the same id is removed next, because creating a link
    // over an existing name throws.
    root = fs::temp_directory_path() / ("pimo-teach-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path real = fs::path(PIMO_SOURCE_DIR) / "Resources";
    // VocabularyData has to be a real folder, since one of its entries is replaced; the other
    // resources can be linked whole.
    fs::create_directories(root / "VocabularyData");
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "VocabularyData") fs::create_directory_symlink(e.path(), root / e.path().filename());
    // stage1 must not be linked: the write below would follow the link and change the game's own
    // file.
    for (auto& e : fs::directory_iterator(real / "VocabularyData"))
      if (e.path().filename() != "stage1") fs::create_symlink(e.path(), root / "VocabularyData" / e.path().filename());
    std::ifstream in(real / "VocabularyData" / "stage1");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a closing newline the added row would run on from the last word's row.
    if (!text.empty() && text.back() != '\n') text += '\n';
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // harness reads it.
    std::ofstream(root / "VocabularyData" / "stage1") << text << "kite\t風箏\t风筝\tたこ\n";
  }
  ~LongStage() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    // It deletes the links themselves, not what they point to.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The game's resources with the first word of stage 1 replaced by a word
// that has no picture, no voice and no slowed voice, and the second word
// ("dog") without its slowed voice.
struct BareWordStage {
  fs::path root;
  BareWordStage() {
    root = fs::temp_directory_path() / ("pimo-teach-bare-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path real = fs::path(PIMO_SOURCE_DIR) / "Resources";
    fs::create_directories(root / "VocabularyData");
    // Both folders are real ones because a single recording inside VoiceSlow is left out, so each
    // level down to it is linked entry by entry.
    fs::create_directories(root / "Sound" / "VoiceSlow");
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "VocabularyData" && e.path().filename() != "Sound")
        fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (auto& e : fs::directory_iterator(real / "Sound"))
      if (e.path().filename() != "VoiceSlow")
        fs::create_directory_symlink(e.path(), root / "Sound" / e.path().filename());
    // stem() drops the extension, so "dog" is left out whatever its file type.
    for (auto& e : fs::directory_iterator(real / "Sound" / "VoiceSlow"))
      if (e.path().stem() != "dog") fs::create_symlink(e.path(), root / "Sound" / "VoiceSlow" / e.path().filename());
    for (auto& e : fs::directory_iterator(real / "VocabularyData"))
      if (e.path().filename() != "stage1") fs::create_symlink(e.path(), root / "VocabularyData" / e.path().filename());
    std::ifstream in(real / "VocabularyData" / "stage1");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The tail starts at the first newline and keeps it, so only row one changes: "quokka" gets
    // index 0 and the second word stays at index 1. A file without a newline would make substr
    // throw.
    text = "quokka\t短尾矮袋鼠\t短尾矮袋鼠\tクオッカ" + text.substr(text.find('\n'));
    std::ofstream(root / "VocabularyData" / "stage1") << text;
  }
  ~BareWordStage() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// SetUp gives each test a harness on the normal resources. A test with its own resource folder
// replaces h before Open(), which then fills menu and teach from the running scene.
struct Teach : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Menu* menu = nullptr;
  UI_TeachView* teach = nullptr;

  void SetUp() override { h = std::make_unique<Harness>(); }
  Widget* W(const std::string& n) { return h->W(n); }

  // Map up, start menu of stage 1 open, teaching panel tapped.
  void Open() {
    // A failed ASSERT in this helper returns from the helper only; the calling test runs on.
    ASSERT_TRUE(h->Start("Scene_Menu"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    menu = dynamic_cast<Main_Menu*>(h->CurrentScene()->Controller());
    teach = W("TeachPanel")->Get<UI_TeachView>();
    ASSERT_TRUE(menu && teach);
    h->Wait(0.6);
    menu->OpenStartMenu(1);
    h->Wait(0.4);
    // Reading the sounds or the log also empties them, so the tests see only what happens from the
    // tap on TeachBtn onwards.
    h->Sounds();
    h->Log();
    ASSERT_EQ(h->Tap("TeachBtn"), "TeachBtn");
  }
  // Frames until the counter shows `label` (false after `limit` seconds).
  bool Until(const std::string& label, double limit) {
    // At 60 frames a second a limit of 3.5 allows 210 frames. The check comes before the step, so
    // a label already on view returns true without running a frame.
    for (int f = 0; f < limit * 60; ++f) {
      // The counter alone is not enough, since it can still show a word whose text has slid out
      // and is inactive.
      if (W("Teach.WordNum")->Text() == label && W("Teach.EngText")->ActiveSelf()) return true;
      h->Frames(1);
    }
    return false;
  }
};

TEST_F(Teach, OpeningLowersTheMusicAndStartsFromAnEmptyCard) {
  Open();
  // Half of the 0.8 that closing the panel brings back.
  EXPECT_FLOAT_EQ(W("BG_AudioPlayer")->audio->Volume(), 0.4f);
  EXPECT_TRUE(W("TeachView")->ActiveSelf());
  EXPECT_EQ(W("Teach.EngText")->Text(), "");
  EXPECT_EQ(W("Teach.ULanText")->Text(), "");
  EXPECT_NEAR(W("Teach.Cat")->Position().x, 437, 1e-3);
  EXPECT_NEAR(W("Teach.Cat")->Position().y, -509, 1e-3);
  // The picture waits above its frame at 313 and comes down to 17 when its word is shown.
  EXPECT_FLOAT_EQ(W("Teach.ImagePos")->localPosition.y, 313);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Jump"));
  h->Wait(0.45);
  EXPECT_NEAR(W("Teach.Cat")->localPosition.y, -308, 1e-3);
  EXPECT_EQ(W("Teach.EngText")->Text(), GameData::Current().QuestionData.EnglishList[0]);
  EXPECT_EQ(W("Teach.WordNum")->Text(), "1/10");
}

TEST_F(Teach, TenWordsEachSlideInAndTheLastOneStays) {
  Open();
  const std::vector<std::string> words = GameData::Current().QuestionData.EnglishList;
  const std::vector<std::string> meanings = GameData::Current().QuestionData.UserLanList;
  // Fatal, because the loop below indexes both lists up to 9.
  ASSERT_EQ(words.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Until(std::to_string(i + 1) + "/10", 3.5));
    EXPECT_EQ(W("Teach.EngText")->Text(), words[i]);
    EXPECT_EQ(W("Teach.ULanText")->Text(), meanings[i]);
    EXPECT_EQ(W("Teach.WordImage")->image->SpritePath(), "LoadImage/word/" + words[i]);
    h->Wait(0.45);  // the voice and the swell of the word
    EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/" + words[i]));
    // The raised paw stands at 10 degrees; at rest it is at -10, as the replay test checks.
    EXPECT_NEAR(W("Teach.CatHand")->WorldRotation(), 10, 0.5);
    // The text is gone 0.45 + 1.9 = 2.35 seconds after its label was seen. The tenth word is left
    // out because it has to stay.
    if (i < 9) {
      h->Wait(1.9);
      EXPECT_FALSE(W("Teach.EngText")->ActiveSelf());  // slid out again
    }
  }
  // Longer than the 3.5 seconds allowed for a whole word, so a late slide out of the tenth would
  // be noticed.
  h->Wait(5);
  EXPECT_TRUE(W("Teach.EngText")->ActiveSelf());
  EXPECT_EQ(W("Teach.EngText")->Text(), words[9]);
  EXPECT_EQ(W("Teach.WordNum")->Text(), "10/10");
  EXPECT_NEAR(W("Teach.ImagePos")->localPosition.y, 17, 1e-3);
  EXPECT_FLOAT_EQ(W("Teach.EngText")->localScale.y, 1);
  const auto log = h->Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Teach_Finish!");
}

TEST_F(Teach, LongerStagesGoOnWithoutSlidingOutAfterTheTenth) {
  LongStage stage;
  Harness::Setup s;
  s.resourcesDir = stage.root.string();
  h = std::make_unique<Harness>(s);
  Open();
  ASSERT_EQ(GameData::Current().QuestionData.EnglishList.size(), 11u);
  ASSERT_TRUE(Until("10/10", 30));
  bool hidden = false;
  // Sampled each frame for at most 180 frames, so even a single frame without the tenth word sets
  // hidden. The second number of the label stays 10 on longer stages, hence "11/10".
  for (int f = 0; f < 60 * 3 && W("Teach.WordNum")->Text() != "11/10"; ++f) {
    hidden = hidden || !W("Teach.EngText")->ActiveSelf();
    h->Frames(1);
  }
  EXPECT_EQ(W("Teach.WordNum")->Text(), "11/10");
  EXPECT_EQ(W("Teach.EngText")->Text(), "kite");
  EXPECT_FALSE(hidden);
  h->Wait(3);
  EXPECT_TRUE(Has(h->Log(), "Teach_Finish!"));
}

TEST_F(Teach, ReplayDuringTheFourthWordStartsAgainWithTheJump) {
  Open();
  ASSERT_TRUE(Until("4/10", 12));
  // Far enough into the word for the picture to be down and the paw raised, so the checks after
  // the replay prove that both were put back.
  h->Wait(0.5);
  h->Sounds();
  EXPECT_EQ(h->Tap("Teach.Replay"), "Teach.Replay");
  EXPECT_FALSE(W("Teach.EngText")->ActiveSelf());
  EXPECT_FALSE(W("Teach.ULanText")->ActiveSelf());
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Jump"));
  h->Wait(0.25);  // before word 1 comes down again
  EXPECT_NEAR(W("Teach.ImagePos")->localPosition.y, 313, 15);
  EXPECT_NEAR(W("Teach.CatHand")->WorldRotation(), -10, 0.5);
  // Thirty frames are enough, because a replay brings the first word as quickly as an opening
  // does.
  ASSERT_TRUE(Until("1/10", 0.5));
  EXPECT_EQ(W("Teach.EngText")->Text(), GameData::Current().QuestionData.EnglishList[0]);
}

TEST_F(Teach, ClosingStopsThePresentationAndRestoresTheMusic) {
  Open();
  ASSERT_TRUE(Until("2/10", 6));
  h->Sounds();
  EXPECT_EQ(h->Tap("Teach.Close"), "Teach.Close");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_close"));
  // The music is back at once, while the panel itself stays active until its short closing move
  // has ended.
  EXPECT_FLOAT_EQ(W("BG_AudioPlayer")->audio->Volume(), 0.8f);
  EXPECT_TRUE(W("TeachView")->ActiveSelf());
  h->Wait(0.12);
  EXPECT_FALSE(W("TeachView")->ActiveSelf());
  // Time enough for the third word to appear if the presentation were still running; the counter
  // must still read "2/10".
  h->Wait(6);
  EXPECT_EQ(W("Teach.WordNum")->Text(), "2/10");
  EXPECT_FALSE(Has(h->Log(), "Teach_Finish!"));

  // Opened again: empty card, the cat jumps in from below once more.
  teach->ShowTeachView();
  EXPECT_EQ(W("Teach.EngText")->Text(), "");
  EXPECT_NEAR(W("Teach.Cat")->Position().y, -509, 1e-3);
  ASSERT_TRUE(Until("1/10", 0.5));
}

TEST_F(Teach, WithTheMusicOffTheVolumeStaysOff) {
  // Set before the scene starts. Neither the lowering to 0.4 nor the return to 0.8 may turn muted
  // music on.
  Prefs::SetInt("VolBG", 0);
  Open();
  EXPECT_FLOAT_EQ(W("BG_AudioPlayer")->audio->Volume(), 0);
  teach->CloseTeachView();
  h->Wait(0.2);
  EXPECT_FLOAT_EQ(W("BG_AudioPlayer")->audio->Volume(), 0);
}

TEST_F(Teach, AStageWithoutWordsWaitsUntilClosed) {
  Open();
  teach->CloseTeachView();
  h->Wait(0.2);
  GameData::Current().CurStage = 41;
  // Drops what the first opening logged, so the count below belongs to the stage without words
  // alone.
  h->Log();
  teach->ShowTeachView();
  h->Wait(1.35);
  // An exact count, so a changed waiting interval or a second loop left over from the first
  // opening would both fail. Reading it also empties the log for the check after closing.
  EXPECT_EQ(CountOf(h->Log(), "Wait..."), 5);
  EXPECT_EQ(W("Teach.WordNum")->Text(), "");
  teach->CloseTeachView();
  h->Wait(1);
  EXPECT_EQ(CountOf(h->Log(), "Wait..."), 0);
}

TEST_F(Teach, ThePictureShowsOnlyInsideTheFrame) {
  Open();
  Widget* pic = W("Teach.WordImage");
  h->Frames(2);
  // The visible part is set through fillAmount: 0 while the picture is above the frame, 1 once it
  // has come down.
  EXPECT_FLOAT_EQ(pic->image->fillAmount, 0);  // above the frame
  ASSERT_TRUE(Until("1/10", 1));
  h->Wait(1);
  EXPECT_FLOAT_EQ(pic->image->fillAmount, 1);
}

TEST_F(Teach, TheSlowControlPlaysTheShownWordsSlowedVoice) {
  Open();
  h->Wait(0.1);
  EXPECT_EQ(h->Tap("Teach.Slow"), "Teach.Slow");  // no word on the card yet: nothing
  ASSERT_TRUE(Until("2/10", 6));
  h->Wait(0.45);
  // Removes the normal voice that the second word has just played, so the check that it is not
  // heard again is meaningful.
  h->Sounds();
  const std::string word = GameData::Current().QuestionData.EnglishList[1];
  EXPECT_EQ(h->Tap("Teach.Slow"), "Teach.Slow");
  // Kept in a variable because a second read would come back empty.
  const auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/VoiceSlow/" + word));
  EXPECT_FALSE(Has(sounds, "Sound/Voice/" + word));
  EXPECT_EQ(W("Voice_AudioPlayer")->audio->clip->Path(), "Sound/VoiceSlow/" + word);
  // The presentation goes on with the next word.
  ASSERT_TRUE(Until("3/10", 3.5));
}

TEST_F(Teach, AWordWithoutPictureShowsItsWordAndTheSlowControlFallsBackToTheVoice) {
  BareWordStage stage;
  Harness::Setup s;
  s.resourcesDir = stage.root.string();
  h = std::make_unique<Harness>(s);
  Open();
  ASSERT_TRUE(Until("1/10", 1));
  EXPECT_EQ(W("Teach.EngText")->Text(), "quokka");
  EXPECT_TRUE(W("Teach.PicWord")->ActiveInHierarchy());
  EXPECT_EQ(W("Teach.PicWord")->Text(), "quokka");
  EXPECT_EQ(W("Teach.PicWord")->text->font, "word");
  EXPECT_FALSE(W("Teach.WordImage")->ActiveSelf());
  h->Wait(1);
  EXPECT_FLOAT_EQ(W("Teach.PicWord")->Alpha(), 1);
  h->Sounds();
  h->Tap("Teach.Slow");
  EXPECT_TRUE(h->Sounds().empty());  // neither voice exists: silent
  ASSERT_TRUE(Until("2/10", 3.5));
  EXPECT_FALSE(W("Teach.PicWord")->ActiveSelf());
  EXPECT_TRUE(W("Teach.WordImage")->ActiveSelf());
  // BareWordStage leaves out the slowed voice of "dog" by name, so the stage's second word has to
  // be that one.
  ASSERT_EQ(GameData::Current().QuestionData.EnglishList[1], "dog");
  EXPECT_EQ(W("Teach.WordImage")->image->SpritePath(), "LoadImage/word/dog");
  h->Wait(0.45);
  h->Sounds();
  h->Tap("Teach.Slow");  // no slowed recording: the normal voice
  EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/dog"));
}

}  // namespace
