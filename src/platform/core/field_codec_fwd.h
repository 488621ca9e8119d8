#pragma once
// Lets a header declare how its own value type is read from scene data
//   template <> struct FieldCodec<MeshName> { static void Read(...); ... };
// with the bodies in a source file, so the header needs no JSON parser. That
// source file also compiles the type's field table once:
//   template struct FieldOpsOf<MeshName>;

#include <nlohmann/json_fwd.hpp>

namespace eng {

class LoadContext;
class RemapTable;

template <class T, class Enable = void>
struct FieldCodec;  // no definition: an unsupported field type fails to compile

}  // namespace eng
