/*
 * Keeps one TypeInfo per registered component type and reads, writes and copies component fields
 * through it. Registration goes through Insert, then AddField for each authored field; lookups by
 * name or type return the same record. A FieldInfo joins a member's location in the component with
 * the operations for its value type.
 */
#include "platform/core/registry.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace eng {

void FieldInfo::Read(Component& c, const nlohmann::json& j, LoadContext& ctx) const {
  // Holds the field name on the context's path while the value is read, so a failure inside can
  // name it.
  LoadContext::FieldScope scope(ctx, name);
  ops->read(member.At(&c), j, ctx);
}

nlohmann::json FieldInfo::Write(const Component& c) const {
  nlohmann::json out;
  ops->write(member.At(const_cast<Component*>(&c)), out);
  return out;
}

// Works on the written JSON, so it needs no knowledge of the member's type. A null value gives
// kWholeField, [5, null, 7] gives {1}, and nulls nested deeper are not looked for.
std::vector<std::size_t> FieldInfo::NullParts(const Component& c) const {
  const nlohmann::json value = Write(c);
  if (value.is_null()) return {kWholeField};
  std::vector<std::size_t> parts;
  if (value.is_array())
    for (std::size_t i = 0; i < value.size(); ++i)
      if (value[i].is_null()) parts.push_back(i);
  return parts;
}

void FieldInfo::Copy(const Component& from, Component& to, const RemapTable& remap) const {
  ops->copy(member.At(const_cast<Component*>(&from)), member.At(&to), remap);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

void TypeInfo::AddField(std::string fieldName, const FieldOps* fieldOps, MemberSlot slot) {
  fields.push_back(FieldInfo{std::move(fieldName), fieldOps, slot});
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

TypeInfo& ComponentRegistry::Insert(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                                     std::uint32_t callbacks) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  info->create = create;
  info->callbacks = callbacks;
  // Checked before any table changes, so a refused name leaves the registry as it was.
  if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_[ref.type] = &ref;
  // The record lives on the heap, so the pointers in both maps and the returned reference stay
  // valid when types_ grows.
  types_.push_back(std::move(info));
  return ref;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& t : types_) out.push_back(t->name);
  return out;
}

}  // namespace eng
