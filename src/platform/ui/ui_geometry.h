#pragma once
// Geometry of UI elements in screen space, for hit tests and the renderer.
// On a screen canvas world x/y ARE screen pixels from the bottom-left (see
// canvas.h), so these need no camera.

#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class GameObject;
class Transform;
class Canvas;
class RectTransform;

namespace ui {

// The RectTransform of the object, added when it has none. Add it before the
// first Image, Text or Button so that it is there from the start.
RectTransform& GetOrAddRect(GameObject& go);

// The bounds of the element's world corners in x/y (pixels on a screen canvas).
UiRect ScreenRectOf(const RectTransform& rt);

// True when some axis of the transform's world matrix has (almost) zero
// length: the element is scaled to nothing.
bool HasZeroScale(const Transform& t);

// Whether a screen point lies inside the element as placed in the world
// (rotation and scale included, edges inclusive). A zero-scaled or
// degenerate element contains nothing.
bool ContainsScreenPoint(const RectTransform& rt, Vec2 screenPoint);

// A world point in the canvas root's local space (UI units, origin at the
// root's pivot, which is its centre on a screen canvas).
Vec3 WorldToCanvasLocal(const Canvas& canvas, const Vec3& world);

}  // namespace ui
}  // namespace eng
