#pragma once
// Conversions between the 3D world and the screen UI.

#include "platform/core/math.h"
#include "platform/core/transform.h"

class TransformTools {
public:
  // The anchored position, relative to the UI root's centre and in UI units,
  // of an element over the main camera's projection of worldPos.
  static eng::Vec2 WorldPosToUgui(const eng::Vec3& worldPos);
  // Re-homes a 3D object into the UI root (zero scale or rotation picks the
  // built-in defaults).
  static void ConvertToRectTransform(eng::Transform& selfTransform, const eng::Vec3& scale, const eng::Vec3& rotation);
  // The angle of a 2D direction from +y, counter-clockwise, in [-90, 270).
  static double CalculaAngle(float x, float y);
};
