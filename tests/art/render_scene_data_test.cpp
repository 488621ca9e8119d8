// The drawing components as scene data, without a display: mesh names
// resolve or are refused at load, scatter items parse, renderers file
// themselves with the render world as they are enabled and disabled.

#include <gtest/gtest.h>

#include <string>
#include <nlohmann/json.hpp>

#include "art/register_art.h"
#include "platform/core/json_text_io.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/register_platform.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/render_world.h"

using namespace eng;
using nlohmann::json;

namespace {

// A one-object scene whose only component is `component`; returns the
// load error, or "" when it loaded.
std::string LoadOne(Scene& scene, const json& component) {
  RegisterPlatformComponents();
  art::RegisterArt();  // the props and their mesh names
  const json doc = {{"objects", json::array({{{"name", "Prop"}, {"components", json::array({component})}}})}};
  try {
    LoadSceneJson(scene, doc, "props.json");
  } catch (const SceneLoadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(RenderSceneData, EveryLibraryNameBuildsAMesh) {
  art::RegisterArt();
  ASSERT_GT(MeshLibrary::Count(), 20);
  for (const char* name : {"box", "sphere", "cylinder", "rail", "locomotive", "carriage", "coin", "gem", "station",
                           "sellpoint", "water", "tree", "rock", "fence", "flag", "rollrail", "finish", "bufferstop"})
    EXPECT_GE(MeshLibrary::Find(name), 0) << name;
  for (int id = 0; id < MeshLibrary::Count(); ++id) {
    SCOPED_TRACE(MeshLibrary::Name(id));
    const MeshData m = MeshLibrary::Build(id);
    ASSERT_FALSE(m.Empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(MeshLibrary::Find(MeshLibrary::Name(id)), id);
    // Faceted, and no face drawn inside-out (culling would hide it).
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
      const Vec3 n = FaceNormal(a.position, b.position, c.position);
      if (glm::length(n) > 0.0f) {
        ASSERT_GT(glm::dot(n, c.normal), 0.99f) << "triangle " << t / 3;
      }
    }
  }
  EXPECT_EQ(MeshLibrary::Find("teapot"), -1);
  EXPECT_THROW(MeshName("teapot"), std::invalid_argument);
}

TEST(RenderSceneData, MeshNamesAreCheckedAtLoad) {
  struct Case {
    json component;
    std::string expected;  // "" loads; else a piece of the error
    std::string field;     // the field the error names
  };
  const Case cases[] = {
      {{{"type", "MeshRenderer"}, {"mesh", "locomotive"}, {"instanced", false}}, ""},
      {{{"type", "MeshRenderer"}, {"mesh", "teapot"}}, "unknown mesh \"teapot\"", "mesh"},
      {{{"type", "MeshRenderer"}, {"mesh", 3}}, "expected a mesh name", "mesh"},
      {{{"type", "MeshScatter"}, {"mesh", "tree"}, {"items", {{1, 2, 3}, {4, 5, 6, 90, 1.5}}}}, ""},
      {{{"type", "MeshScatter"}, {"mesh", "shrub"}, {"items", json::array()}}, "unknown mesh \"shrub\"", "mesh"},
      {{{"type", "MeshScatter"}, {"mesh", "tree"}, {"items", {{1, 2}}}}, "expected [x, y, z]", "items[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DumpJson(c.component));
    Scene scene;
    const std::string error = LoadOne(scene, c.component);
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
      continue;
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message says where: the file, the object and the field.
    EXPECT_NE(error.find("props.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Prop"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(RenderSceneData, ScatterItemsTakeOptionalYawAndScale) {
  Scene scene;
  ASSERT_EQ(LoadOne(scene, {{"type", "MeshScatter"}, {"mesh", "rock"}, {"items", {{1, 2, 3}, {0, 0, 0, 90, 2}}}}), "");
  const MeshScatter& s = *scene.Find("Prop")->GetComponent<MeshScatter>();
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].yaw, 0.0f);
  EXPECT_EQ(s.items[0].scale, 1.0f);
  // Turned a quarter right and doubled: local +Z lands on world +X, twice as far.
  const Vec3 p = Vec3(s.ItemMatrix(1) * Vec4(0, 0, 1, 1));
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

// Rails come and go with their pool: the group must stay dense and exact
// through every order of leaving, or the batch would draw stale pieces.
TEST(RenderSceneData, InstanceGroupsFollowActivation) {
  Scene scene;
  RegisterPlatformComponents();
  art::RegisterArt();  // the props and their mesh names
  std::vector<GameObject*> rails;
  for (int i = 0; i < 6; ++i) {
    GameObject& go = scene.CreateGameObject("Rail");
    auto* r = go.AddComponent<MeshRenderer>();
    // Enabled (as a single) before its fields are set: SetMesh re-files it.
    r->instanced = true;
    r->SetMesh("rail");
    rails.push_back(&go);
  }
  auto& world = scene.GetSystem<RenderWorld>();
  ASSERT_EQ(world.Groups().size(), 1u);
  const InstanceGroup& group = *world.Groups()[0];
  EXPECT_TRUE(world.Singles().empty());
  auto expectMembers = [&](int count) {
    ASSERT_EQ(group.members.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < group.members.size(); ++i) {
      EXPECT_TRUE(group.members[i]->GetGameObject().ActiveInHierarchy());
      EXPECT_EQ(group.members[i]->Group(), &group);
    }
  };
  expectMembers(6);
  rails[1]->SetActive(false);
  rails[5]->SetActive(false);
  rails[0]->SetActive(false);
  expectMembers(3);
  for (GameObject* go : rails) go->SetActive(false);
  expectMembers(0);
  rails[3]->SetActive(true);
  rails[1]->SetActive(true);
  expectMembers(2);
  // A different tint is a different batch.
  MeshRenderer& tinted = *rails[3]->GetComponent<MeshRenderer>();
  tinted.material.color = Color(1, 0, 0, 1);
  tinted.Refresh();
  EXPECT_EQ(world.Groups().size(), 2u);
  expectMembers(1);
  EXPECT_EQ(world.Groups()[1]->members.size(), 1u);
}
