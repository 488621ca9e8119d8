#pragma once
// Paints UI graphics (Image, Text) through a SpriteBatch: the 2D half of
// SceneRenderer.
//
// Sprite names: those of the IconLibrary (the game adds its icons there);
// any other name is loaded once from assets/ui/NAME.png. An empty name, or
// a file that is not there, draws a plain rectangle.
//
// Placement comes from the RectTransform's world corners: pixels for a
// screen canvas; for a world-space canvas the caller passes the matrix that
// takes world points to pixels (viewport times view-projection).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/baked_outline.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/text.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_system.h"

namespace eng {

class Image;
class Text;
class RectTransform;

class UiPainter {
public:
  // Needs a current OpenGL context; throws std::runtime_error without the fonts.
  UiPainter();

  void Begin(int width, int height, GLuint framebuffer);
  // `worldToScreen` null: the item's world corners are already pixels.
  void Draw(const UiDrawItem& item, const Mat4* worldToScreen = nullptr);
  void End();

  int DrawCalls() const { return batch_.DrawCalls(); }
  int Elements() const { return elements_; }

private:
  struct SpriteRef {
    const Sprite* sprite = nullptr;  // null: a plain rectangle
    SpriteStyle style = SpriteStyle::Stretch;
  };
  // Where an element lands on screen: bottom-left corner, the two edge
  // vectors, and screen pixels per unit of its own rect.
  struct Placement {
    Vec2 origin{0.0f};
    Vec2 xAxis{0.0f};
    Vec2 yAxis{0.0f};
    Vec2 size{0.0f};       // lengths of the edges
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scale = 1.0f;     // pixels per rect unit (vertical)
    bool axisAligned = true;
  };

  SpriteRef Lookup(const std::string& name);
  static bool Place(const RectTransform& rt, const Mat4* worldToScreen, Placement& out);
  void DrawImage(const Image& image, const Placement& at);
  void DrawText(const Text& text, const Placement& at);
  void DrawSliced(const SpriteRef& s, Vec2 min, Vec2 size, const Color& color, float unitScale);

  SpriteBatch batch_;
  BakedOutlines outlines_;
  IconAtlas icons_;
  TextRenderer regular_;
  TextRenderer bold_;
  Sprite white_;
  std::vector<Vec2> outlineOffsets_;  // an outlined image's stamps, room kept between draws
  std::unordered_map<std::string, SpriteRef> named_;
  // PNG sprites by name, loaded on first use; a null texture remembers a missing file.
  std::unordered_map<std::string, std::unique_ptr<Texture>> pngTextures_;
  std::unordered_map<std::string, Sprite> pngSprites_;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0;
  int elements_ = 0;
};

}  // namespace eng
