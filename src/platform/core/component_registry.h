#pragma once
// The component registry's look-up side: type names, how to create each
// registered class, and its authored fields as plain tables. Reading this
// needs no JSON parser; registering a type does (platform/core/registry.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Component;
class LoadContext;
class RemapTable;
template <class T>
class TypeBuilder;

// How one kind of field (float, Vec3, Ref<Transform>, ...) is read, written
// and copied: one static table per field type, shared by every field of it.
struct FieldOps {
  void (*read)(void* field, const nlohmann::json& j, LoadContext& ctx);
  // Writes into `out` (a null value on entry).
  void (*write)(const void* field, nlohmann::json& out);
  // Copies the value, then remaps references into the copied subtree.
  void (*copy)(const void* from, void* to, const RemapTable& remap);
  void (*remap)(void* field, const RemapTable& remap);
};

// Where a field lives in an object: its member pointer kept as bytes, and the
// one function per (class, member type) that applies it.
struct MemberSlot {
  void* (*at)(void* object, const MemberSlot& slot) = nullptr;
  alignas(std::max_align_t) unsigned char bytes[2 * sizeof(void*)]{};

  void* At(void* object) const { return at(object, *this); }
};

struct FieldInfo {
  std::string name;
  const FieldOps* ops = nullptr;
  MemberSlot member;  // applied to the Component base of the instance

  void Read(Component& c, const nlohmann::json& j, LoadContext& ctx) const;
  nlohmann::json Write(const Component& c) const;
  void Copy(const Component& from, Component& to, const RemapTable& remap) const;
  // The parts of the field that write as null, which only an unset reference
  // does: the whole field (kWholeField) or elements of a list, by index, in
  // order. For checks that need no JSON of their own.
  static constexpr std::size_t kWholeField = static_cast<std::size_t>(-1);
  std::vector<std::size_t> NullParts(const Component& c) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<Component> (*create)() = nullptr;
  std::uint32_t callbacks = 0;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // Out of line, as is Insert below: the type builder's inline calls stay a
  // call each, not the list's growth compiled again for every field.
  void AddField(std::string fieldName, const FieldOps* fieldOps, MemberSlot slot);
};

class ComponentRegistry {
public:
  static ComponentRegistry& Instance();

  // Registers T under a name and runs its Reflect; defined with the type
  // builder in platform/core/registry.h, which a registration file includes.
  template <class T>
  TypeBuilder<T> Add(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

private:
  TypeInfo& Insert(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                   std::uint32_t callbacks);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace eng
