/*
 * Walks the loaded objects, gathers their components and stops at the first broken rule by
 * throwing through Refuse, so one load reports one problem. MainScene groups the components by
 * type name and then checks managers, references, levels and slot layouts in that order, because
 * the later steps take the first manager of a type without testing for one. LevelTemplate holds
 * the rules for a single level; MainScene applies it to the templates already loaded, and
 * LevelManager to a deferred one when it is first needed.
 */
#include "session/scene_check.h"

#include <map>
#include <string>

#include "cargo/carriage.h"
#include "foundation/name_code.h"
#include "platform/core/load_context.h"
#include "platform/core/registry.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/collider.h"
#include "progress/upgrade_manager.h"
#include "session/level_manager.h"
#include "session/level_message.h"

namespace scene_check {

namespace {

// The managers the game reaches through a static slot: each exactly once.
const char* const kManagers[] = {"EventCenter",    "GameManager", "LevelManager", "PlayerController",
                                 "UpgradeManager", "UIManager",   "CarriageManage", "FuncManager",
                                 "DataManager",    "AudioManager"};
// Game components whose references are all dereferenced without a test.
const char* const kFullyWired[] = {"GameManager", "LevelManager",   "PlayerController", "UpgradeManager",
                                   "UIManager",   "CarriageManage", "Carriage",         "LevelMessage"};

// Path of an object from its document's root; a template's holder is left out.
std::string PathOf(const eng::GameObject& go) {
  // Built from the object upwards, each parent put in front: a "Gate" under "Level3" reads
  // "Level3/Gate". The walk stops only at an inactive "Templates" that is itself a root; any other
  // object of that name stays in the path.
  std::string path = go.Name();
  for (const eng::Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) {
    if (!t->Parent() && t->GetGameObject().Name() == "Templates" && !t->GetGameObject().ActiveSelf()) break;
    path = t->GetGameObject().Name() + "/" + path;
  }
  return path;
}

[[noreturn]] void Refuse(const std::string& file, const eng::GameObject* go, const std::string& field,
                         const std::string& problem) {
  // A null object or an empty field name drops its part. With all parts the text reads: file:
  // object "Level3/Gate": field "LevelMessage.sellPos_": reference is not set.
  std::string where = file;
  if (go) where += ": object \"" + PathOf(*go) + "\"";
  if (!field.empty()) where += ": field \"" + field + "\"";
  throw eng::SceneLoadError(where + ": " + problem);
}

// No root may lie below another one in the list: its components would be gathered twice, and a
// manager among them would be refused as a second one.
std::vector<eng::Component*> AllComponents(const std::vector<eng::GameObject*>& roots) {
  std::vector<eng::Component*> out;
  for (eng::GameObject* root : roots)
    for (eng::Component* c : root->GetComponentsInChildren<eng::Component>(true)) out.push_back(c);
  return out;
}

bool Listed(const char* const* begin, const char* const* end, const std::string& name) {
  for (auto it = begin; it != end; ++it)
    if (name == *it) return true;
  return false;
}

// Every reference field (and every element of a list of references) is set.
// An unset reference writes as null, which no other field kind does.
void RequireReferences(const eng::Component& c, const std::string& file) {
  // A type the registry does not know passes unchecked, and of a known type only the reflected
  // fields are seen.
  const eng::TypeInfo* info = eng::ComponentRegistry::Instance().Find(c.TypeName());
  if (!info) return;
  for (const eng::FieldInfo& f : info->fields)
    for (const std::size_t i : f.NullParts(c)) {
      // kWholeField marks a single reference that is null, so the field name alone is enough; any
      // other value is the position in a list and goes into the brackets.
      if (i == eng::FieldInfo::kWholeField)
        Refuse(file, &c.GetGameObject(), c.TypeName() + "." + f.name, "reference is not set");
      Refuse(file, &c.GetGameObject(), c.TypeName() + "." + f.name + "[" + std::to_string(i) + "]",
             "reference is not set");
    }
}

// The trigger flag and the tag must sit on the same collider's object; a tag on its parent does
// not count.
bool HasTriggerTagged(eng::GameObject& root, const char* tag) {
  for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>(true))
    if (c->isTrigger && c->GetGameObject().CompareTag(tag)) return true;
  return false;
}

}  // namespace

void LevelTemplate(eng::GameObject& root, const std::string& file) {
  // Looked up on the root alone, where LevelManager::GetLevelMessage reads it from the level's
  // copy.
  const LevelMessage* message = root.GetComponent<LevelMessage>();
  if (!message) Refuse(file, &root, "", "a level template needs a LevelMessage on its root");
  for (eng::Component* c : AllComponents({&root}))
    if (Listed(std::begin(kFullyWired), std::end(kFullyWired), c->TypeName())) RequireReferences(*c, file);
  for (const char* tag : {NameCode::FinishLine, NameCode::End})
    if (!HasTriggerTagged(root, tag))
      Refuse(file, &root, "", std::string("a level needs a trigger volume tagged \"") + tag + "\"");
}

void MainScene(const std::vector<eng::GameObject*>& roots, const std::string& file) {
  const std::vector<eng::Component*> all = AllComponents(roots);
  std::map<std::string, std::vector<eng::Component*>> byType;
  for (eng::Component* c : all) byType[c->TypeName()].push_back(c);

  for (const char* name : kManagers) {
    // A missing type gets an empty list here instead of failing. The reference stays valid when
    // the LevelMessage lookup below adds an entry, which std::map guarantees.
    const auto& found = byType[name];
    if (found.empty()) {
      const bool isLevel = !byType["LevelMessage"].empty();
      Refuse(file, nullptr, "",
             std::string("the main scene has no ") + name + (isLevel ? " (this looks like a level template)" : ""));
    }
    if (found.size() > 1) Refuse(file, &found[1]->GetGameObject(), "", std::string("a second ") + name);
  }
  for (eng::Component* c : all)
    if (Listed(std::begin(kFullyWired), std::end(kFullyWired), c->TypeName())) RequireReferences(*c, file);

  // Levels: at least one, each a sound template.
  LevelManager& levels = *static_cast<LevelManager*>(byType["LevelManager"].front());
  // The count includes deferred templates, so a list made only of those passes and its levels are
  // checked as they are loaded.
  if (levels.TemplateCount() == 0) Refuse(file, &levels.GetGameObject(), "LevelManager.levels", "the level list is empty");
  // Deferred templates are left out, while an unset entry would come as null; the reference pass
  // over LevelManager has to run before this loop dereferences them.
  for (eng::GameObject* level : levels.Templates()) {
    // An empty name means no file of its own is known for the template, so the main scene's file
    // is reported.
    const std::string levelFile = eng::TemplateFileOf(level->GetScene(), *level);
    LevelTemplate(*level, levelFile.empty() ? file : levelFile);
  }

  // Every capacity grade picks a slot layout that every carriage has.
  const UpgradeManager& shop = *static_cast<UpgradeManager*>(byType["UpgradeManager"].front());
  const auto& rows = shop.upgradeData_Carriage.rows;
  for (eng::Component* c : byType["Carriage"]) {
    const Carriage& carriage = *static_cast<Carriage*>(c);
    // Layouts are the children of posParent, counted from 0: with 3 children a ChildIndex of 2
    // passes and 3 is refused. The error names the upgrade row, also from 0, and the carriage that
    // lacks the layout.
    const int layouts = carriage.posParent->ChildCount();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].ChildIndex >= layouts)
        Refuse(file, &shop.GetGameObject(), "UpgradeManager.upgradeData_Carriage[" + std::to_string(i) + "].ChildIndex",
               "slot layout " + std::to_string(rows[i].ChildIndex) + " does not exist: carriage \"" +
                   PathOf(carriage.GetGameObject()) + "\" has " + std::to_string(layouts));
  }
}

}  // namespace scene_check
