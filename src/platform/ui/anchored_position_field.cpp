// How a RectTransform's anchored position is read from scene data: a Vec2
// that is applied once the parent's rect is known.
#include "platform/core/field_codec.h"
#include "platform/ui/rect_transform.h"

namespace eng {

void FieldCodec<AnchoredPositionField>::Read(const nlohmann::json& j, AnchoredPositionField& f, LoadContext& ctx) {
  f.value = codec::Vector<2>(j, ctx);
  f.pending = true;
}

nlohmann::json FieldCodec<AnchoredPositionField>::Write(const AnchoredPositionField& f) {
  return FieldCodec<Vec2>::Write(f.value);
}

template struct FieldOpsOf<AnchoredPositionField>;

}  // namespace eng
