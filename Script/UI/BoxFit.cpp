#include "Script/UI/BoxFit.h"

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

std::vector<Widget*> BoxFit::ButtonsOf(Widget* layout) {
  std::vector<Widget*> out;
  if (!layout) return out;
  for (auto& c : layout->Children())
    if (c->button && c->ActiveSelf()) out.push_back(c.get());
  return out;
}

BoxFit::Size BoxFit::Fit(Widget* box, Widget* text, Widget* row, const std::vector<Widget*>& buttons,
                         const std::vector<Widget*>& layers) {
  const bool withRow = row && row->ActiveSelf();
  const float rowHeight = withRow ? row->size.y : 0;
  Size chosen = kSizes[std::size(kSizes) - 1];
  if (text && text->text) {
    text->text->size = kTextSize;
    text->text->wrap = true;
    text->text->bestFit = false;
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
    if (h <= top - bottom) break;
    // Too long even for the largest box: the words shrink to stay inside.
    if (i + 1 == std::size(kSizes) && text->text) text->text->bestFit = true;
  }
  box->size = {chosen.width, chosen.height};
  for (Widget* l : layers)
    if (l) l->size = box->size;
  const float buttonY = -chosen.height / 2 + kButtonBand / 2 + 12;
  if (withRow)
    row->localPosition = {row->localPosition.x, -chosen.height / 2 + kButtonBand + kButtonGap + rowHeight / 2, 0};
  const float n = static_cast<float>(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->localPosition = {(static_cast<float>(i) - (n - 1) / 2) * kButtonSpread, buttonY, 0};
  return chosen;
}
