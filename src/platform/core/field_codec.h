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

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/template_asset.h"

namespace eng {

// A refused document: the message names the file, the object path and the field.
class SceneLoadError : public std::runtime_error {
public:
  explicit SceneLoadError(const std::string& what) : std::runtime_error(what) {}
};

// Old object -> copy, filled while instantiating a subtree.
class RemapTable {
public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  template <class T>
  T* Map(T* p) const {
    if (!p) return p;
    auto it = map_.find(p);
    return it == map_.end() ? p : static_cast<T*>(it->second);
  }
  Transform* Map(Transform* t) const {
    if (!t) return t;
    auto it = map_.find(&t->GetGameObject());
    return it == map_.end() ? t : &static_cast<GameObject*>(it->second)->GetTransform();
  }

private:
  std::unordered_map<const Object*, Object*> map_;
};

// Error context and deferred reference resolution for one document load.
class LoadContext {
public:
  virtual ~LoadContext() = default;

  [[noreturn]] void Fail(const std::string& problem) const;
  std::string Where() const;

  // Nested field names ("pools[2].template") for error messages.
  class FieldScope {
  public:
    FieldScope(LoadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.fieldPath_.push_back(name); }
    // An array element, "[index]". Built by appending: GCC 12 at -O2 warns
    // falsely (-Wrestrict) on "[" + std::to_string(i) once inlined.
    FieldScope(LoadContext& ctx, std::size_t index) : ctx_(ctx) {
      std::string name = "[";
      name += std::to_string(index);
      name += ']';
      ctx_.fieldPath_.push_back(std::move(name));
    }
    ~FieldScope() { ctx_.fieldPath_.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
  };
  class ObjectScope {
  public:
    ObjectScope(LoadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.objectPath_.push_back(name); }
    ~ObjectScope() { ctx_.objectPath_.pop_back(); }
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

  private:
    LoadContext& ctx_;
  };

  // Resolution returns an empty string on success or a problem to report.
  using Resolver = std::function<std::string(GameObject*)>;
  // Records a reference to resolve once the whole document exists; asset
  // references resolve at once. null resolves to nullptr.
  void DeferRef(const nlohmann::json& value, Resolver resolve);
  // Reads a JSON data file under assets/ (for struct fields given as {"asset": ...}).
  virtual nlohmann::json LoadDataAsset(const std::string& path) = 0;
  // Where the scene loads its templates on demand: what loads the template
  // `path` later (see template_asset.h); empty where it loads them now.
  virtual std::function<GameObject*()> DeferTemplateAsset(const std::string& /*path*/) { return {}; }

protected:
  virtual GameObject* LoadTemplateAsset(const std::string& path) = 0;
  virtual GameObject* FindByPath(const std::string& path) const = 0;
  void ResolveDeferred();

  std::string file_;

private:
  struct Pending {
    std::string path;
    std::string where;
    Resolver resolve;
  };
  std::vector<std::string> objectPath_;
  std::vector<std::string> fieldPath_;
  std::vector<Pending> pending_;
};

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

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Every authored enum names its values, so a number outside them (77) is
  // refused rather than stored as a value no switch handles.
  static_assert(requires { EnumNames<E>::kNames; }, "an enum read from scene data needs EnumNames");
  static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
    const auto& names = EnumNames<E>::kNames;
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          v = static_cast<E>(i);
          return;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
    }
    const int n = codec::Integer(j, ctx);
    if (n < 0 || static_cast<size_t>(n) >= names.size())
      ctx.Fail("enum value " + std::to_string(n) + " out of range 0-" + std::to_string(names.size() - 1));
    v = static_cast<E>(n);
  }
  static nlohmann::json Write(E v) { return static_cast<int>(v); }
  static void Remap(E&, const RemapTable&) {}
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
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Read(const nlohmann::json& j, Ref<C>& r, LoadContext& ctx) {
    ctx.DeferRef(j, [&r](GameObject* go) {
      if (!go) {
        r = nullptr;
        return std::string();
      }
      C* c = go->GetComponent<C>();
      if (!c) return "object \"" + go->Name() + "\" has no component of the referenced type";
      r = c;
      return std::string();
    });
  }
  static nlohmann::json Write(const Ref<C>& r) {
    return r ? nlohmann::json{{"ref", r->GetGameObject().Name()}} : nlohmann::json();
  }
  static void Remap(Ref<C>& r, const RemapTable& t) {
    if (r) r = static_cast<C*>(t.Map(static_cast<Component*>(r.Get())));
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

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array");
    v.clear();
    v.resize(j.size());  // sized first: deferred references keep stable addresses
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::FieldScope scope(ctx, i);
      FieldCodec<T>::Read(j[i], v[i], ctx);
    }
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const RemapTable& t) {
    for (T& e : v) FieldCodec<T>::Remap(e, t);
  }
};

// The shared table of one field type's codec.
template <class M>
struct FieldOpsOf {
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx) {
    FieldCodec<M>::Read(j, *static_cast<M*>(field), ctx);
  }
  static nlohmann::json Write(const void* field) { return FieldCodec<M>::Write(*static_cast<const M*>(field)); }
  static void Copy(const void* from, void* to, const RemapTable& remap) {
    M& target = *static_cast<M*>(to);
    target = *static_cast<const M*>(from);
    FieldCodec<M>::Remap(target, remap);
  }
  static void Remap(void* field, const RemapTable& remap) { FieldCodec<M>::Remap(*static_cast<M*>(field), remap); }
  static constexpr FieldOps kOps{&Read, &Write, &Copy, &Remap};
};

// The member `member` of a T reached through a pointer to its Base part.
template <class Base, class T, class M, class C>
void* MemberAt(void* object, const MemberSlot& slot) {
  M C::*member;
  std::memcpy(&member, slot.bytes, sizeof member);
  T& self = static_cast<T&>(*static_cast<Base*>(object));
  return &(static_cast<C&>(self).*member);
}
template <class Base, class T, class M, class C>
MemberSlot SlotOf(M C::*member) {
  static_assert(sizeof member <= sizeof(MemberSlot::bytes), "member pointer too large for a slot");
  static_assert(std::is_trivially_copyable_v<M C::*>);
  MemberSlot slot;
  slot.at = &MemberAt<Base, T, M, C>;
  std::memcpy(slot.bytes, &member, sizeof member);
  return slot;
}

// Reflection for plain records (a pool entry, an upgrade row). A record may
// also have `std::string Validate() const`, answering a problem or "".
template <class S>
class StructBuilder {
public:
  struct Entry {
    std::string name;
    const FieldOps* ops;
    MemberSlot member;
    void* At(S& s) const { return member.At(&s); }
    const void* At(const S& s) const { return member.At(const_cast<S*>(&s)); }
  };
  template <class M, class C>
  StructBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, S>, "field must belong to the record or a base");
    entries.push_back(Entry{std::move(name), &FieldOpsOf<M>::kOps, SlotOf<S, S>(member)});
    return *this;
  }
  std::vector<Entry> entries;
};

template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && requires(StructBuilder<S>& b) { S::Reflect(b); }>> {
  static const StructBuilder<S>& Desc() {
    static const StructBuilder<S> desc = [] {
      StructBuilder<S> b;
      S::Reflect(b);
      return b;
    }();
    return desc;
  }
  static void Read(const nlohmann::json& jIn, S& s, LoadContext& ctx) {
    nlohmann::json loaded;
    const nlohmann::json* j = &jIn;
    if (jIn.is_object() && jIn.size() == 1 && jIn.contains("asset") && jIn["asset"].is_string()) {
      loaded = ctx.LoadDataAsset(jIn["asset"].get<std::string>());
      j = &loaded;
    }
    if (!j->is_object()) ctx.Fail("expected an object");
    for (auto it = j->begin(); it != j->end(); ++it) {
      const typename StructBuilder<S>::Entry* e = nullptr;
      for (const auto& cand : Desc().entries)
        if (cand.name == it.key()) e = &cand;
      if (!e) ctx.Fail("unknown field \"" + it.key() + "\"");
      LoadContext::FieldScope scope(ctx, it.key());
      e->ops->read(e->At(s), it.value(), ctx);
    }
    // A record may check its own values: a non-empty answer refuses the document.
    if constexpr (requires(const S& r) { { r.Validate() } -> std::convertible_to<std::string>; }) {
      const std::string problem = s.Validate();
      if (!problem.empty()) ctx.Fail(problem);
    }
  }
  static nlohmann::json Write(const S& s) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& e : Desc().entries) o[e.name] = e.ops->write(e.At(s));
    return o;
  }
  static void Remap(S& s, const RemapTable& t) {
    for (const auto& e : Desc().entries) e.ops->remap(e.At(s), t);
  }
};

}  // namespace eng
