// The interface face as it arrives on the web: the title's few glyphs
// first, then a first round's cut, then the whole cut face, and the whole
// face for a word pack. The best one present draws, each looked up again
// until the next is in, and a label the one present lacks is not drawn
// (never boxes). Stand-ins with a known coverage: the title's face has no
// Greek, the word face no Chinese, the interface faces both.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/ContentStream.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Widget.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFonts = fs::path(PIMO_SOURCE_DIR) / "Resources" / "Fonts";

struct Faces : ::testing::Test {
  fs::path root;
  Renderer r;
  void SetUp() override {
    root = fs::temp_directory_path() / ("pimo-faces-" + std::to_string(::getpid()));
    fs::create_directories(root / "Fonts");
    Resources::SetRoot(root.string());
    // The page is still streaming: nothing found is kept for good.
    ContentStream::PretendEverything(false);
    ASSERT_TRUE(r.InitHeadless(320, 180));
    ASSERT_TRUE(TextRenderer::Init());
  }
  void TearDown() override {
    ContentStream::PretendEverything(std::nullopt);
    r.Shutdown();
    fs::remove_all(root);
  }
  // A face arriving under the name the engine looks for.
  void Arrive(const std::string& from, const std::string& as) {
    fs::create_symlink(kFonts / from, root / "Fonts" / as);
  }
  bool Drawn(const std::string& text) {
    Widget w("Label");
    w.size = {300, 60};
    w.text.emplace();
    w.text->text = text;
    w.text->size = 24;
    float used = 0;
    return TextRenderer::Get(r.Sdl(), &w, 1.0f, used) != nullptr;
  }
};

TEST_F(Faces, TheBestFacePresentDrawsAndALabelItLacksWaits) {
  struct Step {
    const char* from;  // a face arriving, or nullptr
    const char* as;
    bool whole;         // a word pack asked for the whole face
    const char* draws;  // the file the ui role draws with
    bool latin, greek, chinese;
  };
  const Step steps[] = {
      {nullptr, nullptr, false, "", false, false, false},
      {"title.ttf", "ui_tc_first.ttf", false, "ui_tc_first.ttf", true, false, false},
      {"word.ttf", "ui_tc_round.ttf", false, "ui_tc_round.ttf", true, true, false},
      // The other script's faces never stand in for this one's.
      {"ui_sc.otf", "ui_sc.otf", false, "ui_tc_round.ttf", true, true, false},
      {"ui_tc.otf", "ui_tc.otf", false, "ui_tc.otf", true, true, true},
      {"word.ttf", "ui_tc_full.ttf", true, "ui_tc_full.ttf", true, true, false},
  };
  for (const Step& s : steps) {
    if (s.from) Arrive(s.from, s.as);
    if (s.whole) TextRenderer::FacesArrived();
    const std::string file = TextRenderer::FontFile("ui");
    SCOPED_TRACE(s.as ? s.as : "nothing yet");
    EXPECT_EQ(file.empty() ? "" : fs::path(file).filename().string(), s.draws);
    EXPECT_EQ(TextRenderer::FaceLacks("Ωμ"), !s.greek);
    EXPECT_EQ(TextRenderer::FaceLacks("貓咪"), !s.chinese);
    // The whole face is drawn with whatever it has; only stand-ins wait.
    if (!s.whole) {
      EXPECT_EQ(Drawn("Pimo"), s.latin);
      EXPECT_EQ(Drawn("Ωμ"), s.greek);
      EXPECT_EQ(Drawn("貓咪"), s.chinese);
    }
  }
}

TEST_F(Faces, SimplifiedPlayersWaitForTheirOwnRoundCut) {
  TextRenderer::SetSimplified(true);
  Arrive("word.ttf", "ui_tc_round.ttf");
  Arrive("title.ttf", "ui_sc_first.ttf");
  EXPECT_EQ(fs::path(TextRenderer::FontFile("ui")).filename(), "ui_sc_first.ttf");
  EXPECT_TRUE(TextRenderer::FaceLacks("Ωμ"));
  Arrive("word.ttf", "ui_sc_round.ttf");
  EXPECT_EQ(fs::path(TextRenderer::FontFile("ui")).filename(), "ui_sc_round.ttf");
  EXPECT_FALSE(TextRenderer::FaceLacks("Ωμ"));
  // Fixed glyph forms keep their own script's chain.
  EXPECT_EQ(fs::path(TextRenderer::FontFile("tc")).filename(), "ui_tc_round.ttf");
}

}  // namespace
