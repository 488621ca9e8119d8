#pragma once
// The component registry: maps type names to component classes and their
// authored fields, so that every component can be written in scene data,
// loaded, and copied by Instantiate with inner references remapped.
//
// A component class declares its fields' description in its header
//   static void Reflect(eng::TypeBuilder<Carriage>& t);   (platform/core/reflect_fwd.h)
// and its folder's registration file, which includes this header, defines it:
//   void Carriage::Reflect(eng::TypeBuilder<Carriage>& t) {
//     t.Field("height", &Carriage::height).Field("posParent", &Carriage::posParent);
//   }
// and registers the class once with ComponentRegistry::Instance().Add<Carriage>("Carriage").
// Fields not listed are run-time state: a copy starts with their defaults.
// A record the component holds whole (a MeshRenderer's Material) lists its
// fields flat, under the names the data uses:
//   t.Field("color", &MeshRenderer::material, &Material::color);
//
// This header needs no JSON parser: the field tables it names are defined
// once elsewhere (platform/core/field_ops.h).

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_ops.h"
#include "platform/core/reflect_fwd.h"

namespace eng {

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
    info_.AddField(std::move(name), &FieldOpsOf<M>::kOps, SlotOf<Component, T>(member));
    return *this;
  }
  // The member `inner` of the record member `outer`, as a field of its own.
  template <class R, class C, class M, class S>
  TypeBuilder& Field(std::string name, R C::*outer, M S::*inner) {
    static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
    static_assert(std::is_base_of_v<S, R>, "inner field must belong to the record");
    info_.AddField(std::move(name), &FieldOpsOf<M>::kOps, NestedSlotOf<Component, T>(outer, inner));
    return *this;
  }

private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::Add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& ref = Insert(
      std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
      CallbacksOf<T>());
  TypeBuilder<T> builder(ref);
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) T::Reflect(builder);
  return builder;
}

}  // namespace eng
