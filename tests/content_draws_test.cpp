// The shipped words as the rounds draw them: many rounds of every stage in
// the picture quiz and the listening quiz, and replays from notebooks full of
// words that have look-alikes, never put beside a question a word the content
// keeps apart from it (Resources/VocabularyData/apart: "sad" and "cry").
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/Data/VocabularyData.h"
#include "Script/Data/WrongWordData.h"
#include "support/data_fixture.h"

namespace {

using Apart = std::map<std::string, std::set<std::string>>;

Apart ReadApart() {
  Apart out;
  auto text = Resources::Text("VocabularyData/apart");
  if (!text) return out;
  for (auto& cols : VocabularyData::ParseWordText(*text).lines)
    for (size_t i = 1; i < cols.size(); ++i) {
      out[cols[0]].insert(cols[i]);
      out[cols[i]].insert(cols[0]);  // whichever way round a line names them
    }
  return out;
}

class ShippedDraws : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Resources::SetRoot((std::filesystem::path(PIMO_SOURCE_DIR) / "Resources").string());
    apart = ReadApart();
    ASSERT_FALSE(apart.empty()) << "no VocabularyData/apart in this checkout";
  }

  // One round as the picture quiz walks the pool: three cards a question,
  // the walk going on from where the last card left it.
  void PictureRound(const std::string& where) {
    const int n = static_cast<int>(q.OtherAnswerList.size());
    ASSERT_GT(n, 0) << where;
    int cursor = 0;
    for (const auto& w : q.EnglishList)
      for (int card = 0; card < 3; ++card) {
        cursor = q.NextOffer(w, cursor);
        Check(w, q.OtherAnswerList[cursor], where + " picture quiz");
        cursor = (cursor + 1) % n;
      }
  }

  // One round as the listening quiz draws: a random entry (or the next that
  // may stand there) and a second random one besides it.
  void ListeningRound(const std::string& where) {
    const int n = static_cast<int>(q.OtherAnswerList.size());
    ASSERT_GT(n, 0) << where;
    for (const auto& w : q.EnglishList) {
      const std::string& first = q.OtherAnswerList[q.NextOffer(w, Random::Range(0, n))];
      const std::string& second = q.OtherAnswerList[q.DrawOffer(w, first)];
      Check(w, first, where + " listening quiz");
      Check(w, second, where + " listening quiz");
      EXPECT_NE(first, second) << where << ": " << w;
    }
  }

  void Check(const std::string& answer, const std::string& shown, const std::string& where) {
    EXPECT_NE(shown, answer) << where;
    auto it = apart.find(answer);
    if (it != apart.end()) {
      EXPECT_FALSE(it->second.count(shown)) << where << ": " << answer << " beside " << shown;
    }
    ++checked;
  }

  VocabularyData& q = GameData::Current().QuestionData;
  Apart apart;
  long checked = 0;
};

TEST_F(ShippedDraws, StageRoundsNeverOfferAWordKeptApart) {
  for (int stage = 1; stage <= 40; ++stage)
    for (int mode : {1, 4}) {
      GameData::Current().GameMode = mode;
      for (int round = 0; round < 25; ++round) {
        q.LoadData(stage);
        const std::string where = "stage " + std::to_string(stage) + " round " + std::to_string(round);
        if (mode == 1) {
          PictureRound(where);
        } else {
          ListeningRound(where);
        }
      }
    }
  EXPECT_GT(checked, 0);
}

// Notebooks made of the words that have look-alikes (a retired "bird" beside
// "owl", "sad" beside "cry", "UFO" beside "rocket"): every replay keeps them
// apart in both quizzes.
TEST_F(ShippedDraws, ReplaysFromNotebooksOfLookAlikesNeverOfferAWordKeptApart) {
  std::vector<std::string> words;
  for (const auto& [w, near] : apart) words.push_back(w);
  ASSERT_GE(words.size(), 10u);
  for (int book = 0; book < 60; ++book) {
    WrongWordData::WrongWord() = {};
    // A different stretch of the look-alikes in each notebook, up to its size.
    for (size_t i = 0; i < static_cast<size_t>(GameData::MaxWrongBookCount) && i < words.size(); ++i)
      WrongWordData::AddWrongWord(words[(book * 37 + i) % words.size()], "義");
    for (int mode : {1, 4}) {
      GameData::Current().GameMode = mode;
      q.LoadData_WrongWord();
      const std::string where = "replay " + std::to_string(book);
      if (mode == 1) {
        PictureRound(where);
      } else {
        ListeningRound(where);
      }
    }
  }
}

}  // namespace
