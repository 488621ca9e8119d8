#pragma once
// The component registry: maps type names to component classes and their
// authored fields, so that every component can be written in scene data,
// loaded, and copied by Instantiate with inner references remapped.
//
// A component class describes its fields in a static Reflect function:
//   static void Reflect(eng::TypeBuilder<Carriage>& t) {
//     t.Field("height", &Carriage::height).Field("posParent", &Carriage::posParent);
//   }
// and is registered once with ComponentRegistry::Instance().Add<Carriage>("Carriage").
// Fields not listed are run-time state: a copy starts with their defaults.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/data/field_codec.h"

namespace eng {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  // Copies the value from one instance to another, then remaps references.
  std::function<void(const Component&, Component&, const RemapTable&)> copy;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::uint32_t callbacks = 0;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
    FieldInfo f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      LoadContext::FieldScope scope(ctx, name);
      FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
    };
    f.copy = [member](const Component& src, Component& dst, const RemapTable& remap) {
      M& target = static_cast<T&>(dst).*member;
      target = static_cast<const T&>(src).*member;
      FieldCodec<M>::Remap(target, remap);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

private:
  TypeInfo& info_;
};

class ComponentRegistry {
public:
  static ComponentRegistry& Instance();

  template <class T>
  TypeBuilder<T> Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->callbacks = CallbacksOf<T>();
    TypeInfo& ref = Insert(std::move(info));
    TypeBuilder<T> builder(ref);
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) T::Reflect(builder);
    return builder;
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

private:
  TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Registers every engine component (colliders, cameras, UI, ...) once.
void RegisterPlatformComponents();

}  // namespace eng
