#include "platform/render/parts_model.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/core/field_codec.h"

namespace eng {
namespace {

// Nodes of a std::map keep their address, so a found model stays put.
std::map<std::string, PartsModel, std::less<>>& Models() {
  static std::map<std::string, PartsModel, std::less<>> models;
  return models;
}

}  // namespace

void PartsModelLibrary::Add(std::string name, PartsModel model) {
  if (name.empty() || !model.pose) throw std::invalid_argument("a parts model needs a name and a pose");
  if (!Models().emplace(name, std::move(model)).second)
    throw std::invalid_argument("parts model \"" + name + "\" is already in the library");
}

const PartsModel* PartsModelLibrary::Find(std::string_view name) {
  const auto it = Models().find(name);
  return it == Models().end() ? nullptr : &it->second;
}

std::string PartsModelLibrary::NameList() {
  std::string out;
  for (const auto& [name, model] : Models()) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "none" : out;
}

void FieldCodec<PartsModelName>::Read(const nlohmann::json& j, PartsModelName& m, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a parts model name (" + PartsModelLibrary::NameList() + ")");
  const std::string name = j.get<std::string>();
  const PartsModel* model = PartsModelLibrary::Find(name);
  if (!model) ctx.Fail("unknown parts model \"" + name + "\" (known: " + PartsModelLibrary::NameList() + ")");
  m.name = name;
  m.model = model;
}

nlohmann::json FieldCodec<PartsModelName>::Write(const PartsModelName& m) { return m.name; }

template struct FieldOpsOf<PartsModelName>;

}  // namespace eng
