/*
 * Keeps one table of commands for the whole program, searched in order by component type and
 * command name.
 */
#include "tools/context_commands.h"

namespace {

struct Entry {
  std::string type;
  std::string name;
  ContextCommand command;
};

std::vector<Entry>& Table() {
  static std::vector<Entry> table;  // a handful of entries: a list is enough
  return table;
}

}  // namespace

void AddContextCommand(std::string componentType, std::string name, ContextCommand command) {
  for (Entry& e : Table())
    if (e.type == componentType && e.name == name) {
      // Replaced in place, so the command keeps its position in the list of names.
      e.command = std::move(command);
      return;
    }
  Table().push_back({std::move(componentType), std::move(name), std::move(command)});
}

// The pointer leads into the table's vector: use it before the next AddContextCommand, which may
// move the entries.
const ContextCommand* FindContextCommand(std::string_view componentType, std::string_view name) {
  for (const Entry& e : Table())
    if (e.type == componentType && e.name == name) return &e.command;
  return nullptr;
}

std::vector<std::string> ContextCommandNames(std::string_view componentType) {
  std::vector<std::string> names;
  for (const Entry& e : Table())
    if (e.type == componentType) names.push_back(e.name);
  return names;
}
