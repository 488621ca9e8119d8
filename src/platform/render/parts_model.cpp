/*
 * Holds the process-wide table of parts models behind one accessor, which Add fills and Find and
 * NameList read.
 */
#include "platform/render/parts_model.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace eng {
namespace {

// Nodes of a std::map keep their address, so a found model stays put.
std::map<std::string, PartsModel, std::less<>>& Models() {
  // Built on the first call, so Add can run during another file's static initialisation.
  static std::map<std::string, PartsModel, std::less<>> models;
  return models;
}

}  // namespace

void PartsModelLibrary::Add(std::string name, PartsModel model) {
  if (name.empty() || !model.pose) throw std::invalid_argument("a parts model needs a name and a pose");
  // The name is copied into the map rather than moved, because the message below still needs it.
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

}  // namespace eng
