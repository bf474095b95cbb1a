/*
 * Copies the canvas size to the widget, or leaves it alone without a scene.
 */
#include "Script/UI/UI_FullScreen.h"

#include "Engine/Scene/Scene.h"

REGISTER_BEHAVIOUR(UI_FullScreen)

void UI_FullScreen::Fit() {
  if (Scene* s = GetScene()) widget->size = s->canvas;
}
