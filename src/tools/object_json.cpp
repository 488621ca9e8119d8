/*
 * Walks a game object and its descendants depth first and builds the matching JSON. Placement and
 * component fields pass through Rounded, which also converts nlohmann::json to the ordered_json
 * used for output. The component registry decides which components are written and under what
 * names. Tag, layer, active state and scale are left out at their default values, as are empty
 * component and child lists.
 */
#include "tools/object_json.h"

#include <cmath>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/core/layers.h"
#include "platform/core/registry.h"

namespace {

// Rebuilds the value recursively so that floats at any depth are rounded: 0.12346 scales to
// 1234.6, rounds to 1235 and comes back as 0.1235.
nlohmann::ordered_json Rounded(const nlohmann::json& v) {
  if (v.is_number_float()) {
    double r = std::round(v.get<double>() * 1e4) / 1e4;
    // For example, -0.00001 scales to -0.1 and rounds to -0.0, which compares equal to 0.0 and is
    // replaced by it.
    if (r == 0.0) r = 0.0;  // no "-0.0"
    return r;
  }
  if (v.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : v) out.push_back(Rounded(e));
    return out;
  }
  if (v.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, e] : v.items()) out[key] = Rounded(e);
    return out;
  }
  // Strings, integers, booleans and null change JSON type by being written out and parsed again.
  return eng::ParseOrderedJson(eng::DumpJson(v));
}

nlohmann::json Vec(const eng::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

nlohmann::ordered_json ObjectToJson(const eng::GameObject& object) {
  nlohmann::ordered_json out;
  out["name"] = object.Name();
  if (object.Tag() != "Untagged") out["tag"] = object.Tag();
  if (object.Layer() != 0) {
    const std::string_view layerName = eng::layers::Name(object.Layer());
    // A layer without a name is written as its number.
    out["layer"] = layerName.empty() ? nlohmann::ordered_json(object.Layer()) : nlohmann::ordered_json(layerName);
  }
  if (!object.ActiveSelf()) out["active"] = false;
  const eng::Transform& t = object.GetTransform();
  out["position"] = Rounded(Vec(t.LocalPosition()));
  out["rotation"] = Rounded(Vec(t.LocalEulerAngles()));
  if (t.LocalScale() != eng::Vec3(1.0f)) out["scale"] = Rounded(Vec(t.LocalScale()));
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& c : object.Components()) {
    const eng::Component& component = *c;
    // typeid on a reference to a polymorphic object gives its run-time type, so the lookup uses
    // the derived component's type, not eng::Component.
    const eng::TypeInfo* info = eng::ComponentRegistry::Instance().Find(std::type_index(typeid(component)));
    if (!info) continue;  // run-time helpers that scene data cannot name
    nlohmann::ordered_json entry;
    entry["type"] = info->name;
    for (const eng::FieldInfo& f : info->fields) entry[f.name] = Rounded(f.Write(*c));
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (const eng::Transform* child : t.Children()) children.push_back(ObjectToJson(child->GetGameObject()));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}
