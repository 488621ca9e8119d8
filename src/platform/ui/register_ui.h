#pragma once
// Registers the UI components (RectTransform, Canvas, Image, Text, Button) with
// the component registry so that a HUD can be authored in scene data. Safe to
// call more than once.

namespace eng {

void RegisterUiComponents();

}  // namespace eng
