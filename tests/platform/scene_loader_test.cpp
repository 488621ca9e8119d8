// Scene documents: what loads, and the refusals that name file, object and field.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/parse_ahead.h"
#include "platform/data/scene_loader.h"
#include "temp_dir.h"

using namespace eng;
using nlohmann::json;

namespace {

// The order must match kNames in the EnumNames specialisation below, which names each value by its
// position.
enum class Mood { Calm, Angry };

// A plain record, not a component, reflected through StructBuilder so that it can be the element
// type of a list field. Its fields are checked like a component's, and errors add the element's
// index, as in "rows[0]".
struct Row {
  int count = 0;
  float price = 0;
  Ref<GameObject> target;
  static void Reflect(StructBuilder<Row>& b) { b.Field("count", &Row::count).Field("price", &Row::price).Field("target", &Row::target); }
};

// Carries one field of each kind the loader tests need: numbers, text, vector, rotation, enum,
// references to an object, a transform and a component, and lists of references and of records.
class Probe : public Component {
public:
  int number = 0;
  float real = 0;
  bool flag = false;
  std::string text;
  Vec3 point{0};
  Quat turn = math::kIdentity;
  Mood mood = Mood::Calm;
  Ref<GameObject> other;
  Ref<Transform> place;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  std::vector<Row> rows;
  // -1 means Awake never ran, 0 that it ran while peer was still empty, 1 that peer was already
  // resolved.
  int awakeSawPeers = -1;

  // The names given here are the keys a document uses and the last part of the field path in
  // errors. awakeSawPeers is left out, so it is set by Awake alone and not from data.
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("number", &Probe::number).Field("real", &Probe::real).Field("flag", &Probe::flag).Field("text", &Probe::text);
    t.Field("point", &Probe::point).Field("turn", &Probe::turn).Field("mood", &Probe::mood).Field("other", &Probe::other);
    t.Field("place", &Probe::place).Field("peer", &Probe::peer).Field("list", &Probe::list).Field("rows", &Probe::rows);
  }
  void Awake() override { awakeSawPeers = peer ? 1 : 0; }
};

// A record a component holds whole, its fields flat in the data. The
// component's Component part is not its first base, so a field reached
// through the wrong base or record lands in the wrong bytes.
struct Look {
  Color tint{1.0f};
  bool glow = false;
  Ref<GameObject> anchor;
};
// Takes up room ahead of the Component part of Holder: the virtual destructor and three doubles
// push that part away from offset zero.
struct Padding {
  virtual ~Padding() = default;
  double pad[3]{};
};
// Padding must stay the first base. With Component first, a pointer to either would have the same
// address and a wrong cast would go unnoticed. The integers on both sides of look show a write
// that lands beside the record.
class Holder : public Padding, public Component {
public:
  int before = 0;
  Look look;
  int after = 0;
  // The three-argument Field takes the member that holds the record, then the member inside it.
  // The key is therefore "tint" at the component's top level, with no "look" in the data or in
  // error paths.
  static void Reflect(TypeBuilder<Holder>& t) {
    t.Field("before", &Holder::before).Field("tint", &Holder::look, &Look::tint).Field("glow", &Holder::look, &Look::glow);
    t.Field("anchor", &Holder::look, &Look::anchor).Field("after", &Holder::after);
  }
};

// Registers both components from a constructor, so the static object below has them in the
// registry before any test body runs. The Find checks keep a name that is already there from being
// added twice.
struct LoaderComponentsRegistered {
  LoaderComponentsRegistered() {
    if (!ComponentRegistry::Instance().Find("TestProbe")) ComponentRegistry::Instance().Add<Probe>("TestProbe");
    if (!ComponentRegistry::Instance().Find("TestHolder")) ComponentRegistry::Instance().Add<Holder>("TestHolder");
  }
};
const LoaderComponentsRegistered kLoaderComponents;

// Loads the document into a fresh scene and returns the refusal's message, or an empty string if
// it loaded. It also checks that a refusal leaves no root objects, so each case that goes through
// here tests that too. Exceptions other than SceneLoadError pass through and fail the test.
std::string LoadError(const json& doc) {
  Scene scene;
  try {
    LoadSceneJson(scene, doc, "test.json");
  } catch (const SceneLoadError& e) {
    EXPECT_TRUE(scene.RootObjects().empty()) << "a refused document left objects behind";
    return e.what();
  }
  return "";
}

}  // namespace

// Stands outside the unnamed namespace because a template of eng can only be specialised from a
// namespace that encloses eng.
template <>
struct eng::EnumNames<Mood> {
  // Data writes a Mood by name, or as an index into this array; its two entries are the "0-1" in
  // the out-of-range refusal.
  static constexpr std::array<const char*, 2> kNames = {"Calm", "Angry"};
};

TEST(SceneLoader, LoadsObjectsFieldsAndReferences) {
  // A names B before B appears in the document, so its references can only be resolved once the
  // objects exist. "A/Child" is a path from a root object down through its children.
  const json doc = ParseJson(R"({ "objects": [
    { "name": "A", "tag": "Player", "layer": "Terrain", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "TestProbe", "number": 4, "real": 2.5, "flag": true, "text": "hi",
                        "point": [1, 0, 0], "turn": [0, 45, 0], "mood": "Angry",
                        "other": {"ref": "B"}, "place": {"ref": "A/Child"}, "peer": {"ref": "B"},
                        "list": [{"ref": "B"}, null], "rows": [ {"count": 2, "price": 1.5, "target": {"ref": "A"}} ] } ],
      "children": [ { "name": "Child", "active": false } ] },
    { "name": "B", "components": [ { "type": "TestProbe", "enabled": false } ] } ] })");
  Scene scene;
  auto roots = LoadSceneJson(scene, doc, "test.json");
  ASSERT_EQ(roots.size(), 2u);
  GameObject& a = *roots[0];
  auto* p = a.GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(a.Tag(), "Player");
  EXPECT_EQ(a.Layer(), 8);
  EXPECT_EQ(a.GetTransform().Position(), Vec3(1, 2, 3));
  // Compared with a tolerance because the angles have been through a quaternion and back.
  EXPECT_NEAR(a.GetTransform().EulerAngles().y, 90, 1e-3);
  EXPECT_EQ(p->number, 4);
  EXPECT_FLOAT_EQ(p->real, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->text, "hi");
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_NEAR(math::EulerAngles(p->turn).y, 45, 1e-3);
  EXPECT_EQ(p->other.Get(), roots[1]);
  EXPECT_EQ(p->place.Get(), a.GetTransform().Find("Child"));
  // The document names only the object B; the field's type, Ref<Probe>, picks which of B's
  // components is meant.
  EXPECT_EQ(p->peer.Get(), roots[1]->GetComponent<Probe>());
  ASSERT_EQ(p->list.size(), 2u);
  // A null entry keeps its place in the list as an empty reference.
  EXPECT_FALSE(p->list[1]);
  ASSERT_EQ(p->rows.size(), 1u);
  EXPECT_EQ(p->rows[0].target.Get(), &a);
  // References are resolved before any creation step runs.
  EXPECT_EQ(p->awakeSawPeers, 1);
  EXPECT_FALSE(a.GetTransform().Find("Child")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(roots[1]->GetComponent<Probe>()->Enabled());
}

TEST(SceneLoader, RefusalsNameFileObjectAndField) {
  struct Case {
    const char* doc;
    // Matched as a substring. The out-of-range numbers are chosen so that a silent conversion
    // could look valid: 4294967304 is 2^32 + 8 and would wrap to layer 8, which is "Terrain";
    // 4294967301 would wrap to 5; 18446744073709551615 is 2^64 - 1 and would become -1. 1e300 and
    // -1e39 lie beyond the float range of about 3.4e38 and would turn into infinities.
    const char* mustContain;
  } cases[] = {
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})", "object \"A\": field \"components\": unknown component type \"Nope\""},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "speed": 1} ]} ]})", "object \"A\": field \"components.TestProbe\": unknown field \"speed\""},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "number": "four"} ]} ]})", "field \"components.TestProbe.number\": expected an integer"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "point": [1, 2]} ]} ]})", "expected an array of 3 numbers"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "other": {"ref": "Ghost"}} ]} ]})", "field \"components.TestProbe.other\": reference \"Ghost\" names no object"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "peer": {"ref": "B"}} ]}, {"name": "B"} ]})", "has no component of the referenced type"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "mood": "Sleepy"} ]} ]})", "unknown value \"Sleepy\""},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "rows": [ {"cost": 1} ]} ]} ]})", "field \"components.TestProbe.rows[0]\": unknown field \"cost\""},
      {R"({"objects": [ {"name": "A", "children": [ {"name": "B", "layer": "Nowhere"} ]} ]})", "object \"A/B\": field \"layer\""},
      {R"({"objects": [ {"name": "A", "colour": 3} ]})", "field \"colour\": unknown key"},
      {R"({"objects": [ {"tag": "x"} ]})", "needs a \"name\""},
      {R"({"scene": []})", "unknown key \"scene\""},
      // Out-of-range numbers are refused, never wrapped or narrowed.
      {R"({"objects": [ {"name": "A", "layer": 4294967304} ]})", "field \"layer\": integer out of range"},
      {R"({"objects": [ {"name": "A", "layer": 18446744073709551615} ]})", "field \"layer\": integer out of range"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "mood": 77} ]} ]})", "enum value 77 out of range 0-1"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "mood": -1} ]} ]})", "enum value -1 out of range"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "number": 4294967301} ]} ]})", "integer out of range"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "TestProbe", "real": 1e300} ]} ]})", "number out of range"},
      {R"({"objects": [ {"name": "A", "position": [0, -1e39, 0]} ]})", "field \"position\": number out of range"},
  };
  for (const auto& c : cases) {
    const std::string err = LoadError(ParseJson(c.doc));
    EXPECT_NE(err.find("test.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.mustContain), std::string::npos) << "document: " << c.doc << "\nerror: " << err;
  }
}

TEST(SceneLoader, DeepNestingIsRefusedNotAStackOverflow) {
  // 30,000 levels: far past any stack; the limit answers first.
  json leaf = {{"name", "Leaf"}};
  // Built from the inside out, each pass wrapping the last result as the only child. Moving it
  // avoids copying the whole tree on every pass, and json::array makes sure the one-element list
  // is stored as an array.
  for (int i = 0; i < 30000; ++i) leaf = json{{"name", "N"}, {"children", json::array({std::move(leaf)})}};
  const std::string err = LoadError(json{{"objects", json::array({std::move(leaf)})}});
  EXPECT_NE(err.find("nested deeper than " + std::to_string(kMaxObjectDepth)), std::string::npos) << err.substr(0, 200);

  json ok = {{"name", "Leaf"}};
  // Starts at 1 because the leaf is a level itself: with a limit of 3, two wraps and the leaf make
  // exactly 3 levels. The deepest allowed document must load, so the limit is inclusive.
  for (int i = 1; i < kMaxObjectDepth; ++i) ok = json{{"name", "N"}, {"children", json::array({std::move(ok)})}};
  EXPECT_EQ(LoadError(json{{"objects", json::array({std::move(ok)})}}), "");
}

// A held record's fields read, write back and copy under their flat names,
// its reference remapped into the copy like any other.
TEST(SceneLoader, AHeldRecordsFieldsAreFlatInTheData) {
  const json doc = ParseJson(R"({ "objects": [
    { "name": "H", "components": [ { "type": "TestHolder", "before": 1, "tint": [0.5, 0.25, 1, 1], "glow": true,
                                     "anchor": {"ref": "H/Child"}, "after": 3 } ],
      "children": [ { "name": "Child" } ] } ] })");
  Scene scene;
  GameObject& h = *LoadSceneJson(scene, doc, "test.json").at(0);
  const Holder& held = *h.GetComponent<Holder>();
  EXPECT_EQ(held.before, 1);
  // Exact comparison works here because 0.5, 0.25 and 1 have exact binary forms.
  EXPECT_EQ(held.look.tint, Color(0.5f, 0.25f, 1, 1));
  EXPECT_TRUE(held.look.glow);
  EXPECT_EQ(held.look.anchor.Get(), &h.GetTransform().Find("Child")->GetGameObject());
  EXPECT_EQ(held.after, 3);

  const TypeInfo& info = *ComponentRegistry::Instance().Find("TestHolder");
  const struct {
    const char* field;
    // The anchor was read as "H/Child" but is written as "Child", a path relative to the object
    // that holds the component.
    json written;
  } cases[] = {
      {"before", 1}, {"tint", {0.5, 0.25, 1.0, 1.0}}, {"glow", true}, {"anchor", {{"ref", "Child"}}}, {"after", 3}};
  for (const auto& c : cases) {
    const FieldInfo* f = info.FindField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    // Write is handed the Holder and has to find its way through the Component base and then into
    // look, the same path reading takes.
    EXPECT_EQ(f->Write(held), c.written) << c.field;
  }

  GameObject& copy = scene.Instantiate(h);
  const Holder& copied = *copy.GetComponent<Holder>();
  EXPECT_EQ(copied.look.tint, held.look.tint);
  EXPECT_TRUE(copied.look.glow);
  // The copy's anchor must be the copy's own child; a plain member copy would still point at the
  // child of the original.
  EXPECT_EQ(copied.look.anchor.Get(), &copy.GetTransform().Find("Child")->GetGameObject());
  EXPECT_EQ(copied.after, 3);

  // A number is not accepted for a bool, and the path in the message has no "look" in it.
  EXPECT_NE(LoadError(ParseJson(R"({"objects": [ {"name": "H", "components": [ {"type": "TestHolder", "glow": 2} ]} ]})"))
                .find("field \"components.TestHolder.glow\": expected true or false"),
            std::string::npos);
}

TEST(SceneLoader, FilesTemplatesAndBrokenJson) {
  TempDir temp("tl_loader");
  const std::string dir = temp.path.string();
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything is loaded.
    std::ofstream(dir + "/crate.json") << R"({"objects": [ {"name": "Crate", "components": [ {"type": "TestProbe", "number": 9} ]} ]})";
    std::ofstream(dir + "/main.json") << R"({"objects": [ {"name": "M", "components": [ {"type": "TestProbe", "other": {"asset": "crate.json"}} ]} ]})";
    std::ofstream(dir + "/broken.json") << R"({"objects": [ {"name": )";
    std::ofstream(dir + "/self.json") << R"({"objects": [ {"name": "S", "components": [ {"type": "TestProbe", "other": {"asset": "self.json"}} ]} ]})";
  }
  // The asset root is shared by all tests in the process, so it is saved here and put back at the
  // end.
  const std::string oldRoot = AssetRoot();
  SetAssetRoot(dir);
  {
    Scene scene;
    auto roots = LoadScene(scene, "main.json");
    // An "asset" reference loads the named file as a template and points at its object, whereas
    // "ref" looks in the document itself.
    GameObject* tmpl = roots[0]->GetComponent<Probe>()->other.Get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->Name(), "Crate");
    EXPECT_FALSE(tmpl->ActiveInHierarchy());  // templates wait, inactive
    EXPECT_EQ(&LoadTemplate(scene, "crate.json"), tmpl);  // loaded once
    // The copy comes out active although its template is inactive.
    GameObject& copy = scene.Instantiate(*tmpl);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetComponent<Probe>()->number, 9);
    // The two are the Probe on M and the one on the copy.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>().size(), 2u);  // the template is not part of the scene

    EXPECT_THROW(LoadScene(scene, "missing.json"), SceneLoadError);
    try {
      LoadScene(scene, "broken.json");
      // Reached only if the load did not throw.
      ADD_FAILURE();
    } catch (const SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON"), std::string::npos) << e.what();
    }
    try {
      // The file names itself as a template, so without a check for the cycle the loading would
      // never end.
      LoadScene(scene, "self.json");
      ADD_FAILURE();
    } catch (const SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find("refers to itself"), std::string::npos) << e.what();
    }
  }
  SetAssetRoot(oldRoot);
}

// A document naming several template files has them parsed side by side
// before it builds; what it builds, and the first error in its own order,
// are as if they were read one by one.
TEST(SceneLoader, TemplatesNamedTogetherLoadAsOneByOne) {
  TempDir temp("tl_ahead");
  const std::string dir = temp.path.string();
  {
    for (const char* name : {"a", "b", "c"})
      std::ofstream(dir + "/" + name + ".json")
          << R"({"objects": [ {"name": ")" << name << R"(", "components": [ {"type": "TestProbe", "number": 7} ]} ]})";
    std::ofstream(dir + "/bad.json") << R"({"objects": [ )";
    // a.json is named twice, by "other" and by the last list entry, to show that both get the same
    // template.
    std::ofstream(dir + "/good.json")
        << R"({"objects": [ {"name": "G", "components": [ {"type": "TestProbe", "other": {"asset": "a.json"},
              "list": [{"asset": "b.json"}, {"asset": "c.json"}, {"asset": "a.json"}]} ]} ]})";
    // Two of the files are at fault, and missing.json comes first in the document. Its error must
    // be the one reported, even if a worker finds the broken bad.json earlier.
    std::ofstream(dir + "/failing.json")
        << R"({"objects": [ {"name": "F", "components": [ {"type": "TestProbe",
              "list": [{"asset": "b.json"}, {"asset": "missing.json"}, {"asset": "bad.json"}]} ]} ]})";
  }
  const std::string oldRoot = AssetRoot();
  SetAssetRoot(dir);
  {
    Scene scene;
    const auto roots = LoadScene(scene, "good.json");
    const Probe* probe = roots.at(0)->GetComponent<Probe>();
    ASSERT_EQ(probe->list.size(), 3u);
    EXPECT_EQ(probe->other.Get(), probe->list[2].Get());  // one template per file
    EXPECT_EQ(probe->list[0]->Name(), "b");
    EXPECT_EQ(probe->list[1]->GetComponent<Probe>()->number, 7);

    Scene other;
    try {
      LoadScene(other, "failing.json");
      ADD_FAILURE();
    } catch (const SceneLoadError& e) {
      EXPECT_NE(std::string(e.what()).find("missing.json: cannot open file"), std::string::npos) << e.what();
    }
    // The refused load must not leave its root object in the scene.
    EXPECT_EQ(other.Find("F"), nullptr);
  }
  SetAssetRoot(oldRoot);
}

namespace {

// Documents held in memory, for the reader below (a plain function, as the
// loader takes one).
std::map<std::string, std::string>& HeldDocuments() {
  // Workers may call the reader at the same time, so the map is filled before a load starts and
  // only looked up while it runs.
  static std::map<std::string, std::string> docs;
  return docs;
}
// Atomic because the reader may count from several threads at once.
std::atomic<int> g_heldReads{0};
// The path arrives with the asset root in front, so the map's keys must have it too. An unknown
// path throws the loader's own error type.
json ReadHeldDocument(const std::string& path) {
  ++g_heldReads;
  const auto it = HeldDocuments().find(path);
  if (it == HeldDocuments().end()) throw SceneLoadError(path + ": not held");
  return json::parse(it->second);
}

}  // namespace

// A reader set in place of the disk serves the scene document and every
// template it names, those parsed ahead on the workers too; unset, the
// disk is read again.
TEST(SceneLoader, ASetReaderServesEveryDocumentUntilUnset) {
  TempDir temp("tl_reader");
  const std::string dir = temp.path.string();
  const std::string oldRoot = AssetRoot();
  SetAssetRoot(dir);
  // None of these files is written to the temporary directory, so a load can succeed only through
  // the reader.
  HeldDocuments() = {
      {dir + "/main.json", R"({"objects": [ {"name": "M", "components": [ {"type": "TestProbe",
          "list": [{"asset": "a.json"}, {"asset": "b.json"}]} ]} ]})"},
      {dir + "/a.json", R"({"objects": [ {"name": "a", "components": [ {"type": "TestProbe", "number": 3} ]} ]})"},
      {dir + "/b.json", R"({"objects": [ {"name": "b"} ]})"},
  };
  // Reset so that the count below holds when the test is run more than once in a process.
  g_heldReads = 0;
  // Setting a reader returns the one it replaces; null shows that no earlier test left one behind.
  EXPECT_EQ(SetJsonFileReader(&ReadHeldDocument), nullptr);
  {
    Scene scene;
    const auto roots = LoadScene(scene, "main.json");
    const Probe* probe = roots.at(0)->GetComponent<Probe>();
    ASSERT_EQ(probe->list.size(), 2u);
    EXPECT_EQ(probe->list[0]->GetComponent<Probe>()->number, 3);
    EXPECT_EQ(probe->list[1]->Name(), "b");
    // One read each for main.json, a.json and b.json: parsing ahead must not read a file a second
    // time.
    EXPECT_EQ(g_heldReads, 3);
  }
  // Must come before the next load, which then looks on the disk, where main.json does not exist.
  EXPECT_EQ(SetJsonFileReader(nullptr), &ReadHeldDocument);
  Scene scene;
  try {
    LoadScene(scene, "main.json");
    ADD_FAILURE();
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("main.json: cannot open file"), std::string::npos) << e.what();
  }
  SetAssetRoot(oldRoot);
}

TEST(ParseAhead, EachListedFileIsTakenOnceWithItsOwnError) {
  TempDir temp("tl_ahead");
  const std::string dir = temp.path.string();
  std::ofstream(dir + "/one.json") << R"({"n": 1})";
  std::ofstream(dir + "/broken.json") << "[1,";
  // Two of the listed files cannot be parsed or opened, yet building the object does not throw;
  // their errors wait for the Take that asks for them.
  ParseAhead ahead({dir + "/one.json", dir + "/broken.json", dir + "/absent.json", dir + "/never.json"}, 2);
  // Take gives a listed file's document once, gives an empty optional for a path already taken or
  // not listed, and throws if that file failed.
  const std::optional<json> one = ahead.Take(dir + "/one.json");
  ASSERT_TRUE(one);
  EXPECT_EQ((*one)["n"], 1);
  EXPECT_FALSE(ahead.Take(dir + "/one.json"));    // taken already
  EXPECT_FALSE(ahead.Take(dir + "/other.json"));  // not on the list
  EXPECT_THROW(ahead.Take(dir + "/broken.json"), SceneLoadError);
  EXPECT_THROW(ahead.Take(dir + "/absent.json"), SceneLoadError);
  // never.json is left untaken: the destructor does not wait for a taker.
}

// Workers keep only a few files ahead of the furthest one asked for: asking
// far down the list first must still get it, and then the rest.
TEST(ParseAhead, AFileFarDownTheListIsNotKeptWaiting) {
  TempDir temp("tl_ahead");
  const std::string dir = temp.path.string();
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(dir + "/f" + std::to_string(i) + ".json");
    // Each file holds its own index, so the content shows whether Take returned the right one.
    std::ofstream(paths.back()) << "[" << i << "]";
  }
  ParseAhead ahead(paths, 2);
  // The last file lies far beyond what the workers prepare on their own. If Take only waited for
  // them to reach it, with no file before it taken, the call would hang.
  EXPECT_EQ(ahead.Take(paths[39]).value()[0], 39);
  // The files skipped over must still be there afterwards, each with its own content. value()
  // throws if one is missing, which fails the test.
  for (int i = 0; i < 39; ++i) EXPECT_EQ(ahead.Take(paths[static_cast<size_t>(i)]).value()[0], i);
}
