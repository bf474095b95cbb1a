#include "Script/Main/Main_Loading.h"

#include "Engine/Core/ContentStream.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(Main_Loading)

void Main_Loading::Start() {
  if (!LoadingText) return;
  if (LoadingHat) GameData::SetCatDeco({LoadingHat});
  StartSequence("textAnimation", textAnimation());
  if (GameData::Current().isChangeLan) {
    StartSequence("ChangeLan", ChangeLan());
    return;
  }
  if (GameData::Current().IfPLayWrongWord)
    GameData::Current().QuestionData.LoadData_WrongWord();
  else
    GameData::Current().QuestionData.LoadData(GameData::Current().CurStage);
  StartSequence("WaitToGame", WaitToGame());
}

Seq Main_Loading::textAnimation() {
  // In the player's script, the dots growing one by one. The word shows from
  // the first frame; the places of dots still to come are full-width spaces,
  // so the centred word never moves.
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  LoadingText->SetText(word + "　　　");
  co_await Wait(0.3);
  for (;;) {
    for (const char* dots : {"　　　", "．　　", "．．　", "．．．"}) {
      LoadingText->SetText(word + dots);
      co_await Wait(0.3);
    }
  }
}

Seq Main_Loading::WaitToGame() {
  GameData& game = GameData::Current();
  if (game.IfPLayWrongWord) {
    // The notebook's replay buttons 1..3: pictures, whole-word spelling, the first letters.
    constexpr int kReplayModes[] = {GameModes::Easy, GameModes::Hard, GameModes::Normal};
    const int button = game.WWGameMode;
    const bool known = button >= 1 && button <= 3;
    if (known) game.GameMode = kReplayModes[button - 1];
    next_ = known ? GameData::QuizSceneOf(game.GameMode) : "Scene_GameMode1";
  } else {
    next_ = GameData::QuizSceneOf(game.GameMode);
  }
  // The quiz screen is made while this one shows (once its art is in). The
  // words load at once; the screen stays only long enough to be seen rather
  // than flicker between the two fades.
  SceneManager::Get().BuildAhead(next_);
  co_await Wait(kShownAtLeast);
  // On the web the round's pictures and voices, and the quiz screen's art,
  // may still be on their way: the page fetches them first, and this screen
  // shows how far they are until they are in. The screen's own art must be
  // in; what only its questions need may come during its opening (the round
  // waits for it there), once the page expects it in before that is over.
  // The face the meanings are drawn with too: whether they need more of it
  // (below) is only known from it.
  const std::vector<std::string> files = GameData::RoundFiles();
  const bool simplified = TextRenderer::Simplified();
  const std::string face = TextRenderer::Face(simplified);
  const std::vector<std::string> drawnWith = {files.back()};
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  for (float got; (got = ContentStream::NeedToPlay(files, next_)) < 1.0f;) {
    if (ContentStream::Need(drawnWith, next_) >= 1.0f && ContentStream::Eta(files, next_) < kInByIntroEnd) break;
    StopSequence("textAnimation");
    LoadingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  // Meanings the face present lacks (another stage's, a word pack's) wait
  // for the whole cut face, and those that one lacks for the whole face
  // (the web ships it only for word packs), so no card waits for a glyph.
  std::string used;
  for (const auto& w : game.QuestionData.UserLanList) used += w;
  const std::string whole = TextRenderer::WholeFace(simplified);
  bool wholeFace = false;
  const std::string better[] = {face, whole};
  for (const std::string& more : better) {
    if (!ContentStream::Arriving(more) || !TextRenderer::FaceLacks(used)) continue;
    wholeFace = more == whole;
    for (float got; (got = ContentStream::Need({more})) < 1.0f;) {
      StopSequence("textAnimation");
      LoadingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
      co_await Wait(0.1);
    }
  }
  StopSequence("textAnimation");
  if (wholeFace) TextRenderer::FacesArrived();
  SceneManager::Get().LoadScene(next_);
}

Seq Main_Loading::ChangeLan() {
  GameData::Current().isChangeLan = false;
  co_await Wait(1.0);
  // The web page brings another script's first glyphs, with its title's logo
  // and caption, behind the map: the map and the title in the new script
  // wait for them here, showing how far they are.
  const std::vector<std::string> files = {GameData::IsSimplified() ? "Fonts/ui_sc_first" : "Fonts/ui_tc_first"};
  const std::string word = Text_Screens::Get(Text_Screens::Id::Loading);
  for (float got; (got = ContentStream::Need(files, "Scene_Menu")) < 1.0f;) {
    StopSequence("textAnimation");
    LoadingText->SetText(word + "… " + std::to_string(static_cast<int>(got * 100)) + "%");
    co_await Wait(0.1);
  }
  StopSequence("textAnimation");
  next_ = "Scene_Menu";
  SceneManager::Get().LoadScene(next_);
}

void Main_Loading::DescribeState(nlohmann::json& j) const { j["Next"] = next_; }
