#include "Script/UI/BoxFit.h"

#include <algorithm>
#include <string>

#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Widget.h"

namespace {
constexpr float kTextSize = 34;     // the row size of the look's type scale
constexpr float kSide = 56;         // words to the border, left and right
constexpr float kTop = 40;          // words to the top border
constexpr float kButtonBand = 120;  // from the bottom border to the buttons' top
constexpr float kButtonGap = 14;    // between the buttons' top and what is above it
constexpr float kButtonSpread = 220;
}  // namespace

namespace {
// The widest run of letters, digits and signs the lines may not break (an
// English word, a file name), with the punctuation that clings to its end.
float WidestWord(const Widget* text) {
  Widget probe("word");
  probe.size = {100000, text->size.y};
  probe.text = *text->text;
  probe.text->wrap = false;
  const std::string& s = text->text->text;
  float widest = 0;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) >= 0x80 || s[i] == ' ' || s[i] == '\n') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80 && s[j] != ' ' && s[j] != '\n') ++j;
    probe.text->text = s.substr(i, j - i);
    float w = 0, h = 0;
    TextRenderer::Measure(&probe, w, h);
    if (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x80) w += text->text->size;  // a full-width stop after it
    widest = std::max(widest, w);
    i = j;
  }
  return widest;
}
}  // namespace

std::vector<Widget*> BoxFit::ButtonsOf(Widget* layout) {
  std::vector<Widget*> out;
  if (!layout) return out;
  for (auto& c : layout->Children())
    if (c->button && c->ActiveSelf()) out.push_back(c.get());
  return out;
}

BoxFit::Size BoxFit::Fit(Widget* box, Widget* text, Widget* row, const std::vector<Widget*>& buttons,
                         const std::vector<Widget*>& layers, Row place) {
  const bool inline_ = place == Row::OnLastLine && row && row->ActiveSelf();
  const bool withRow = !inline_ && row && row->ActiveSelf();
  const float rowHeight = withRow ? row->size.y : 0;
  Size chosen = kSizes[std::size(kSizes) - 1];
  if (text && text->text) {
    text->text->size = kTextSize;
    text->text->wrap = true;
    text->text->lineSpacing = 1.2f;
  }
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    const Size s = kSizes[i];
    const float bottom = -s.height / 2 + kButtonBand + kButtonGap + (withRow ? rowHeight + kButtonGap : 0);
    const float top = s.height / 2 - kTop;
    if (text) {
      text->size = {s.width - 2 * kSide, top - bottom};
      text->localPosition = {0, (top + bottom) / 2, 0};
    }
    chosen = s;
    float w = 0, h = 0;
    if (!text || text->Text().empty()) break;
    TextRenderer::Measure(text, w, h);
    // A word wider than the lines would be cut: a wider box instead.
    if (h <= top - bottom && WidestWord(text) <= text->size.x) break;
    // Too long even for the largest box: the words shrink to stay inside,
    // down to the caption size.
    if (i + 1 == std::size(kSizes) && text->text)
      for (float size = kTextSize - 2; size >= 26 && h > top - bottom; size -= 2) {
        text->text->size = size;
        TextRenderer::Measure(text, w, h);
      }
  }
  box->size = {chosen.width, chosen.height};
  for (Widget* l : layers)
    if (l) l->size = box->size;
  const float buttonY = -chosen.height / 2 + kButtonBand / 2 + 12;
  if (withRow)
    row->localPosition = {row->localPosition.x, -chosen.height / 2 + kButtonBand + kButtonGap + rowHeight / 2, 0};
  const float n = static_cast<float>(buttons.size());
  if (inline_ && text && text->text) {
    // The words stand centred in their rectangle: their last line is half a
    // line above the block's foot.
    float w = 0, h = 0, lw = 0, line = 0;
    TextRenderer::Measure(text, w, h);
    Widget one("one line");
    one.size = text->size;
    one.text = *text->text;
    one.text->text = "Ag";
    TextRenderer::Measure(&one, lw, line);
    row->localPosition.y = text->localPosition.y - h / 2 + line / 2;
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->localPosition = {(static_cast<float>(i) - (n - 1) / 2) * kButtonSpread, buttonY, 0};
  return chosen;
}
