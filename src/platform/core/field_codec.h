#pragma once
// How each kind of authored field is read from scene data, written back, and
// remapped when a template is instantiated. Supported: bool, int, float,
// double, string, enums (number or name), Vec2/3/4 (arrays), Quat (Euler
// degrees), Ref<GameObject>, Ref<Transform>, Ref<Component type>,
// TemplateAsset (template_asset.h), vectors of any of these, and plain structs with a static Reflect(StructBuilder<S>&).
//
// References are written {"ref": "Root/Child/Target"}: a path of object
// names from a root of the same document. {"asset": "levels/level_01.json"}
// names a template document under assets/. null leaves a reference unset.

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/template_asset.h"

namespace eng {

template <class T, class Enable>
struct FieldCodec;  // no definition: an unsupported field type fails to compile

namespace codec {
float Number(const nlohmann::json& j, const LoadContext& ctx);
int Integer(const nlohmann::json& j, const LoadContext& ctx);
template <int N>
glm::vec<N, float> Vector(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<size_t>(N))
    ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = Number(j[static_cast<size_t>(i)], ctx);
  return v;
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    v = j.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
  static void Remap(bool&, const RemapTable&) {}
};
template <>
struct FieldCodec<int> {
  static void Read(const nlohmann::json& j, int& v, LoadContext& ctx) { v = codec::Integer(j, ctx); }
  static nlohmann::json Write(int v) { return v; }
  static void Remap(int&, const RemapTable&) {}
};
template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& j, float& v, LoadContext& ctx) { v = codec::Number(j, ctx); }
  static nlohmann::json Write(float v) { return v; }
  static void Remap(float&, const RemapTable&) {}
};
template <>
struct FieldCodec<double> {
  static void Read(const nlohmann::json& j, double& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    v = j.get<double>();
  }
  static nlohmann::json Write(double v) { return v; }
  static void Remap(double&, const RemapTable&) {}
};
template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    v = j.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Remap(std::string&, const RemapTable&) {}
};
template <int N>
struct FieldCodec<glm::vec<N, float>> {
  static void Read(const nlohmann::json& j, glm::vec<N, float>& v, LoadContext& ctx) {
    v = codec::Vector<N>(j, ctx);
  }
  static nlohmann::json Write(const glm::vec<N, float>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Remap(glm::vec<N, float>&, const RemapTable&) {}
};
template <>
struct FieldCodec<Quat> {
  static void Read(const nlohmann::json& j, Quat& q, LoadContext& ctx) { q = math::Euler(codec::Vector<3>(j, ctx)); }
  static nlohmann::json Write(const Quat& q) { return FieldCodec<Vec3>::Write(math::EulerAngles(q)); }
  static void Remap(Quat&, const RemapTable&) {}
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const nlohmann::json& j, Ref<GameObject>& r, LoadContext& ctx) {
    ctx.DeferRef(j, [&r](GameObject* go) {
      r = go;
      return std::string();
    });
  }
  static nlohmann::json Write(const Ref<GameObject>& r) {
    return r ? nlohmann::json{{"ref", r->Name()}} : nlohmann::json();
  }
  static void Remap(Ref<GameObject>& r, const RemapTable& t) {
    if (r) r = t.Map(r.Get());
  }
};
template <>
struct FieldCodec<Ref<Transform>> {
  static void Read(const nlohmann::json& j, Ref<Transform>& r, LoadContext& ctx) {
    ctx.DeferRef(j, [&r](GameObject* go) {
      r = go ? &go->GetTransform() : nullptr;
      return std::string();
    });
  }
  static nlohmann::json Write(const Ref<Transform>& r) {
    return r ? nlohmann::json{{"ref", r->GetGameObject().Name()}} : nlohmann::json();
  }
  static void Remap(Ref<Transform>& r, const RemapTable& t) {
    if (r) r = t.Map(r.Get());
  }
};
template <>
struct FieldCodec<TemplateAsset> {
  static void Read(const nlohmann::json& j, TemplateAsset& t, LoadContext& ctx) {
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      const std::string file = j["asset"].get<std::string>();
      if (std::function<GameObject*()> load = ctx.DeferTemplateAsset(file)) {
        t.Defer(file, std::move(load));
        return;
      }
      t.SetFile(file);
    }
    ctx.DeferRef(j, [&t](GameObject* go) {
      t.SetLoaded(go);
      return std::string();
    });
  }
  static nlohmann::json Write(const TemplateAsset& t) {
    if (t.Loaded()) return nlohmann::json{{"ref", t.Loaded()->Name()}};
    return t.Deferred() ? nlohmann::json{{"asset", t.File()}} : nlohmann::json();
  }
  static void Remap(TemplateAsset& t, const RemapTable& m) {
    if (t.Loaded()) t.SetLoaded(m.Map(t.Loaded()));
  }
};

// Enums, component references, lists and reflected records: their tables
// (field_ops.h) do the work.
template <class T>
  requires requires { typename FieldOpsOf<T>::Generic; }
struct FieldCodec<T> {
  static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) { FieldOpsOf<T>::Read(&v, j, ctx); }
  static nlohmann::json Write(const T& v) {
    nlohmann::json out;
    FieldOpsOf<T>::Write(&v, out);
    return out;
  }
  static void Remap(T& v, const RemapTable& t) { FieldOpsOf<T>::Remap(&v, t); }
};

// The table of a type with its own FieldCodec, instantiated once where that
// codec is defined (template struct FieldOpsOf<MeshName>;).
template <class M>
void FieldOpsOf<M>::Read(void* field, const nlohmann::json& j, LoadContext& ctx) {
  FieldCodec<M>::Read(j, *static_cast<M*>(field), ctx);
}
template <class M>
void FieldOpsOf<M>::Write(const void* field, nlohmann::json& out) {
  out = FieldCodec<M>::Write(*static_cast<const M*>(field));
}
template <class M>
void FieldOpsOf<M>::Copy(const void* from, void* to, const RemapTable& remap) {
  M& target = *static_cast<M*>(to);
  target = *static_cast<const M*>(from);
  FieldCodec<M>::Remap(target, remap);
}
template <class M>
void FieldOpsOf<M>::Remap(void* field, const RemapTable& remap) {
  FieldCodec<M>::Remap(*static_cast<M*>(field), remap);
}
template <class M>
const FieldOps FieldOpsOf<M>::kOps{&FieldOpsOf<M>::Read, &FieldOpsOf<M>::Write, &FieldOpsOf<M>::Copy,
                                   &FieldOpsOf<M>::Remap};


}  // namespace eng
