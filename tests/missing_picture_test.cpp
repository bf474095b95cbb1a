// A word without a picture (a teacher's word pack may bring such words) shows
// the word itself in large type where its picture would be, in the quizzes
// and the notebook; a word with a picture shows the picture only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Res/Resources.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "support/Harness.h"

namespace {

const std::string kNoPicture = "quillwort";  // a real word with no picture in the game

void HandOver(int gameMode, const std::vector<std::string>& words, std::vector<std::string> pool) {
  auto& q = GameData::Current().QuestionData;
  q.EnglishList.clear();
  q.UserLanList.clear();
  for (int i = 0; i < 10; ++i) {
    q.EnglishList.push_back(words[i % words.size()]);
    q.UserLanList.push_back("m");
  }
  q.OtherAnswerList = std::move(pool);
  GameData::Current().GameMode = gameMode;
  GameData::Current().IfLoadStageData = true;
}

bool Shown(Harness& h, const std::string& name) { return h.W(name)->ActiveInHierarchy(); }

// The word label over a picture: shown with the word exactly when there is no picture.
void ExpectLabel(Harness& h, const std::string& label, const std::string& word) {
  SCOPED_TRACE(label + " for " + word);
  const bool missing = Resources::Find("LoadImage/word/" + word).empty();
  EXPECT_EQ(h.W(label)->ActiveSelf(), missing);
  if (missing) {
    EXPECT_EQ(h.W(label)->Text(), word);
  }
  const auto* font = h.W(label)->text ? &h.W(label)->text->font : nullptr;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(*font, "word");
}

TEST(MissingPicture, TheQuizzesShowTheWordWhereThePictureIsMissing) {
  ASSERT_TRUE(Resources::Find("LoadImage/word/" + kNoPicture).empty());
  struct Case {
    const char* scene;
    int gameMode;
  } cases[] = {{"Scene_GameMode1", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.gameMode));
    Harness h;
    HandOver(c.gameMode, {kNoPicture, "apple"}, {"cat", "dog", "pig", "cow"});
    ASSERT_TRUE(h.Start(c.scene));
    h.Frames(1);  // every Start has run
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    ExpectLabel(h, "Q_PicWord", kNoPicture);
    // The next word has its picture: the label goes away again.
    GameData::Current().QuestionData.EnglishList[0] = "apple";
    for (int i = 0; i < 30 * 60 && h.Cmd("state")["Screen"]["QuestionProgress"] != 2; ++i) h.Frames(1);
    ASSERT_EQ(h.Cmd("state")["Screen"]["QuestionProgress"], 2);
    ExpectLabel(h, "Q_PicWord", "apple");
    EXPECT_TRUE(h.Errors().empty());
  }
}

// In the spelling quiz the written word would be the answer itself: the frame
// shows the no-picture drawing instead, and the next word its own picture.
TEST(MissingPicture, TheSpellingQuizShowsTheNoPictureDrawingNotTheWord) {
  for (int mode : {2, 22}) {
    SCOPED_TRACE(mode);
    Harness h;
    HandOver(mode, {kNoPicture, "apple"}, {});
    ASSERT_TRUE(h.Start("Scene_GameMode2"));
    h.Frames(1);
    ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
    EXPECT_EQ(h.W("Q_Pic")->image->SpritePath(), "UI/Notebook/EmptyPicture");
    EXPECT_EQ(h.Cmd("get Q_Pic")["sprite"], "UI/Notebook/EmptyPicture");
    for (int i = 0; i < 30 * 60 && h.Cmd("state")["Screen"]["QuestionProgress"] != 2; ++i) h.Frames(1);
    EXPECT_EQ(h.W("Q_Pic")->image->SpritePath(), "LoadImage/word/apple");
  }
}

TEST(MissingPicture, TheListeningCardsShowTheirWordWhereThePictureIsMissing) {
  Harness h;
  HandOver(3, {"apple"}, {kNoPicture, "cat"});
  ASSERT_TRUE(h.Start("Scene_GameMode3"));
  h.Frames(1);  // every Start has run
  ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
  const char* pics[] = {"Q_Pic", "Q_Pic2", "Q_Pic3"};
  const char* labels[] = {"Q_PicWord", "Q_PicWord2", "Q_PicWord3"};
  int missing = 0;
  for (int i = 0; i < 3; ++i) {
    const bool hasPic = h.W(pics[i])->image && h.W(pics[i])->image->sprite;
    EXPECT_EQ(h.W(labels[i])->ActiveSelf(), !hasPic) << i;
    if (!hasPic) {
      EXPECT_EQ(h.W(labels[i])->Text(), kNoPicture);
      ++missing;
    }
  }
  EXPECT_EQ(missing, 1);
}

TEST(MissingPicture, TheNotebookRowAndEnlargedWordShowTheWord) {
  Harness h;
  WrongWordData::WrongWord() = _WrongWordData{{"cat", kNoPicture}, {"貓", "水韭"}, {2, 1}};
  WrongWordData::SaveData();
  ASSERT_TRUE(h.Start("Scene_WrongWord"));
  h.Frames(1);  // every Start has run
  ASSERT_TRUE(h.Errors().empty()) << h.Errors().front();
  ExpectLabel(h, "WrongWords0.PicWord", "cat");
  ExpectLabel(h, "WrongWords1.PicWord", kNoPicture);
  // The word stands alone: no placeholder drawing under it.
  EXPECT_FALSE(h.W("WrongWords1.WordPic")->ActiveSelf());
  EXPECT_TRUE(h.W("WrongWords0.WordPic")->ActiveSelf());
  h.Wait(0.6);
  h.Tap("WrongWords1");
  h.Wait(0.5);
  EXPECT_TRUE(Shown(h, "WordBig"));
  ExpectLabel(h, "WordBigPicWord", kNoPicture);
  h.Wait(1.5);
  h.Tap("WrongWords0");
  h.Wait(0.5);
  ExpectLabel(h, "WordBigPicWord", "cat");
  EXPECT_TRUE(h.W("WordBigPic")->ActiveSelf());
  EXPECT_EQ(h.W("WordBigPic")->image->SpritePath(), "LoadImage/word/cat");
}

}  // namespace
