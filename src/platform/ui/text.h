#pragma once
// A text label on the canvas: a string laid out inside the element's rect.

#include <array>
#include <string>

#include "platform/core/enum_names.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/graphic.h"

namespace eng {

// Where the text block sits inside the rect, row by row from the top.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<const char*, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
public:
  static void Reflect(TypeBuilder<Text>& t);

  Text() { color_ = Color(0.196f, 0.196f, 0.196f, 1.0f); }  // dark grey, like a fresh label

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Height of a line in canvas units (scaled with the canvas like everything else).
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }

  // The alignment as fractions of the rect: x 0 left, 0.5 centre, 1 right;
  // y 0 bottom, 0.5 middle, 1 top.
  Vec2 AlignmentFraction() const;

private:
  std::string text_;
  float fontSize_ = 36.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
};

}  // namespace eng
