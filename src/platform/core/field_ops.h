#pragma once
// The shared table of how one field type is read, written and copied
// (FieldOpsOf<M>::kOps), and where a field lives in its object (MemberSlot).
// Declaring fields needs only this header: the tables of the plain types
// (numbers, strings, vectors, Quat, references to objects and transforms)
// and of the value types with their own codec are defined once, in the
// source file that reads them (field_codec.cpp, render_field_codecs.cpp, ...).
// Enums, component references, lists and reflected records get their
// tables here, written against a few helpers that take the JSON by
// reference, so a registration file never parses the JSON library.

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/enum_names.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/core/template_asset.h"

namespace eng {

// A record's field: its name, its type's table and where it sits.
struct StructField {
  std::string name;
  const FieldOps* ops;
  MemberSlot member;
};

// A reflected record's fields, and its own check of the values read (a
// problem, or "" when they are fine).
struct StructDesc {
  std::vector<StructField> fields;
  std::string (*validate)(const void* record) = nullptr;
};

namespace codec {
// Helpers the tables below use; each takes the JSON by reference.
int EnumIndex(const nlohmann::json& j, const char* const* names, std::size_t count, const LoadContext& ctx);
void WriteInt(nlohmann::json& out, int v);
// The number of elements of an array, refusing anything else.
std::size_t ArraySize(const nlohmann::json& j, const LoadContext& ctx);
void ReadElement(const nlohmann::json& array, std::size_t i, void* field, const FieldOps& ops, LoadContext& ctx);
void MakeArray(nlohmann::json& out);
// A null element appended to an array, for the caller to write.
nlohmann::json& Append(nlohmann::json& array);
// {"ref": name}, or null for no object.
void WriteRef(nlohmann::json& out, const GameObject* go);
void ReadStruct(const nlohmann::json& j, void* record, const StructDesc& desc, LoadContext& ctx);
void WriteStruct(nlohmann::json& out, const void* record, const StructDesc& desc);
}  // namespace codec

// The table of a plain type or a value type with its own FieldCodec:
// declared here, defined by field_codec.h and instantiated once in a source
// file (a missing one shows as an undefined kOps when linking).
template <class M>
struct FieldOpsOf {
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx);
  static void Write(const void* field, nlohmann::json& out);
  static void Copy(const void* from, void* to, const RemapTable& remap);
  static void Remap(void* field, const RemapTable& remap);
  static const FieldOps kOps;
};

template <class E>
  requires std::is_enum_v<E>
struct FieldOpsOf<E> {
  // Every authored enum names its values, so a number outside them (77) is
  // refused rather than stored as a value no switch handles.
  static_assert(requires { EnumNames<E>::kNames; }, "an enum read from scene data needs EnumNames");
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx) {
    const auto& names = EnumNames<E>::kNames;
    *static_cast<E*>(field) = static_cast<E>(codec::EnumIndex(j, names.data(), names.size(), ctx));
  }
  static void Write(const void* field, nlohmann::json& out) {
    codec::WriteInt(out, static_cast<int>(*static_cast<const E*>(field)));
  }
  static void Copy(const void* from, void* to, const RemapTable&) { *static_cast<E*>(to) = *static_cast<const E*>(from); }
  static void Remap(void*, const RemapTable&) {}
  static constexpr FieldOps kOps{&Read, &Write, &Copy, &Remap};
  using Generic = void;  // its FieldCodec is this table (field_codec.h)
};

template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldOpsOf<Ref<C>> {
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx) {
    Ref<C>& r = *static_cast<Ref<C>*>(field);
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
  static void Write(const void* field, nlohmann::json& out) {
    const Ref<C>& r = *static_cast<const Ref<C>*>(field);
    codec::WriteRef(out, r ? &r->GetGameObject() : nullptr);
  }
  static void Remap(void* field, const RemapTable& t) {
    Ref<C>& r = *static_cast<Ref<C>*>(field);
    if (r) r = static_cast<C*>(t.Map(static_cast<Component*>(r.Get())));
  }
  static void Copy(const void* from, void* to, const RemapTable& t) {
    *static_cast<Ref<C>*>(to) = *static_cast<const Ref<C>*>(from);
    Remap(to, t);
  }
  static constexpr FieldOps kOps{&Read, &Write, &Copy, &Remap};
  using Generic = void;  // its FieldCodec is this table (field_codec.h)
};

template <class T>
struct FieldOpsOf<std::vector<T>> {
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx) {
    std::vector<T>& v = *static_cast<std::vector<T>*>(field);
    const std::size_t n = codec::ArraySize(j, ctx);
    v.clear();
    v.resize(n);  // sized first: deferred references keep stable addresses
    for (std::size_t i = 0; i < n; ++i) codec::ReadElement(j, i, &v[i], FieldOpsOf<T>::kOps, ctx);
  }
  static void Write(const void* field, nlohmann::json& out) {
    codec::MakeArray(out);
    for (const T& e : *static_cast<const std::vector<T>*>(field)) FieldOpsOf<T>::kOps.write(&e, codec::Append(out));
  }
  static void Remap(void* field, const RemapTable& t) {
    for (T& e : *static_cast<std::vector<T>*>(field)) FieldOpsOf<T>::kOps.remap(&e, t);
  }
  static void Copy(const void* from, void* to, const RemapTable& t) {
    *static_cast<std::vector<T>*>(to) = *static_cast<const std::vector<T>*>(from);
    Remap(to, t);
  }
  static constexpr FieldOps kOps{&Read, &Write, &Copy, &Remap};
  using Generic = void;  // its FieldCodec is this table (field_codec.h)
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

// A field of a member record (`inner` of the record `outer`), reached
// through a pointer to the Base part of a T: lets a record held whole by a
// component keep its fields flat in the scene data.
template <class Base, class T, class R, class C, class M, class S>
void* NestedMemberAt(void* object, const MemberSlot& slot) {
  R C::*outer;
  M S::*inner;
  std::memcpy(&outer, slot.bytes, sizeof outer);
  std::memcpy(&inner, slot.bytes + sizeof outer, sizeof inner);
  T& self = static_cast<T&>(*static_cast<Base*>(object));
  return &(static_cast<S&>(static_cast<C&>(self).*outer).*inner);
}
template <class Base, class T, class R, class C, class M, class S>
MemberSlot NestedSlotOf(R C::*outer, M S::*inner) {
  static_assert(sizeof outer + sizeof inner <= sizeof(MemberSlot::bytes), "member pointers too large for a slot");
  static_assert(std::is_trivially_copyable_v<R C::*> && std::is_trivially_copyable_v<M S::*>);
  MemberSlot slot;
  slot.at = &NestedMemberAt<Base, T, R, C, M, S>;
  std::memcpy(slot.bytes, &outer, sizeof outer);
  std::memcpy(slot.bytes + sizeof outer, &inner, sizeof inner);
  return slot;
}

// Reflection for plain records (a pool entry, an upgrade row). A record may
// also have `std::string Validate() const`, answering a problem or "".
template <class S>
class StructBuilder {
public:
  template <class M, class C>
  StructBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, S>, "field must belong to the record or a base");
    desc.fields.push_back(StructField{std::move(name), &FieldOpsOf<M>::kOps, SlotOf<S, S>(member)});
    return *this;
  }
  StructDesc desc;
};

template <class S>
  requires std::is_class_v<S> && requires(StructBuilder<S>& b) { S::Reflect(b); }
struct FieldOpsOf<S> {
  static const StructDesc& Desc() {
    static const StructDesc desc = [] {
      StructBuilder<S> b;
      S::Reflect(b);
      if constexpr (requires(const S& r) {
                      { r.Validate() } -> std::convertible_to<std::string>;
                    })
        b.desc.validate = [](const void* record) -> std::string { return static_cast<const S*>(record)->Validate(); };
      return b.desc;
    }();
    return desc;
  }
  static void Read(void* field, const nlohmann::json& j, LoadContext& ctx) { codec::ReadStruct(j, field, Desc(), ctx); }
  static void Write(const void* field, nlohmann::json& out) { codec::WriteStruct(out, field, Desc()); }
  static void Remap(void* field, const RemapTable& t) {
    for (const StructField& f : Desc().fields) f.ops->remap(f.member.At(field), t);
  }
  static void Copy(const void* from, void* to, const RemapTable& t) {
    *static_cast<S*>(to) = *static_cast<const S*>(from);
    Remap(to, t);
  }
  static constexpr FieldOps kOps{&Read, &Write, &Copy, &Remap};
  using Generic = void;  // its FieldCodec is this table (field_codec.h)
};

// The plain types' tables are compiled once, in field_codec.cpp; declared
// here, where the registration files reach them, so no file instantiates its own.
extern template struct FieldOpsOf<bool>;
extern template struct FieldOpsOf<int>;
extern template struct FieldOpsOf<float>;
extern template struct FieldOpsOf<double>;
extern template struct FieldOpsOf<std::string>;
extern template struct FieldOpsOf<Vec2>;
extern template struct FieldOpsOf<Vec3>;
extern template struct FieldOpsOf<Vec4>;
extern template struct FieldOpsOf<Quat>;
extern template struct FieldOpsOf<Ref<GameObject>>;
extern template struct FieldOpsOf<Ref<Transform>>;
extern template struct FieldOpsOf<TemplateAsset>;

}  // namespace eng
