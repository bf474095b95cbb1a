/*
 * Turns the height of the window's top edge into the fill amount of this widget's image, once on
 * enabling and then at the end of each frame through the Follow sequence.
 */
#include "Script/UI/UI_TeachWindow.h"

#include <algorithm>

REGISTER_BEHAVIOUR(UI_TeachWindow)

void UI_TeachWindow::Configure(Config& c) {
  Window.Rename(c.String("Window", ""));
  if (Window.Name().empty()) c.errors.push_back(c.Where() + ": 'Window' names the frame's opening");
}

void UI_TeachWindow::Awake() {
  if (widget->image) widget->image->fillMethod = FillMethod::Vertical;
}

void UI_TeachWindow::OnEnable() {
  Apply();
  StopSequence("Follow");
  StartSequence("Follow", Follow());
}

void UI_TeachWindow::Apply() {
  if (!Window || !widget->image) return;
  const float top = Window->LocalToWorld({0, Window->size.y * (1 - Window->pivot.y)}).y;
  const float low = widget->LocalToWorld({0, -widget->size.y * widget->pivot.y}).y;
  const float high = widget->LocalToWorld({0, widget->size.y * (1 - widget->pivot.y)}).y;
  // With low 100, high 300 and top 250 the fill is 0.75. A picture without height gets 1, which
  // avoids a division by zero.
  widget->image->fillAmount = high > low ? std::clamp((top - low) / (high - low), 0.0f, 1.0f) : 1.0f;
}

Seq UI_TeachWindow::Follow() {
  for (;;) {
    // Measuring at the end of the frame catches positions after they moved; NextFrame keeps it to
    // one pass per frame.
    co_await WaitEndOfFrame();
    Apply();
    co_await NextFrame();
  }
}
