/*
 * Describes the tool components to the engine's type registry. The Reflect bodies pair field names
 * with member pointers, and RegisterToolComponents adds the types by name, then two context
 * commands. ObjectToJson takes type and field names from the same registry, so renaming a string
 * here also changes the scene data it writes.
 */
#include "tools/register_tools.h"

#include "platform/core/registry.h"
#include "tools/context_commands.h"
#include "tools/context_memu_demo.h"
#include "tools/draw_line.h"
#include "tools/draw_mesh_line.h"
#include "tools/draw_p.h"
#include "tools/fence_wall.h"
#include "tools/fps.h"
#include "tools/game_test.h"
#include "tools/gizmo_toggle.h"
#include "tools/screen_shot.h"

void DrawLine::Reflect(eng::TypeBuilder<DrawLine>& t) {
  t.Field("size", &DrawLine::size);
}

// Field calls can be chained, so several bindings share one statement.
void DrawMeshLine::Reflect(eng::TypeBuilder<DrawMeshLine>& t) {
  t.Field("LineWidth", &DrawMeshLine::LineWidth).Field("Layer", &DrawMeshLine::Layer).Field("mat", &DrawMeshLine::mat);
}

void DrawP::Reflect(eng::TypeBuilder<DrawP>& t) {
  t.Field("mat", &DrawP::mat).Field("planeState", &DrawP::planeState);
}

void FenceWall::Reflect(eng::TypeBuilder<FenceWall>& t) {
  t.Field("Size", &FenceWall::Size)
      .Field("BareSize", &FenceWall::BareSize)
      .Field("PathParent", &FenceWall::PathParent)
      .Field("IsClose", &FenceWall::IsClose)
      .Field("IsGizmos", &FenceWall::IsGizmos)
      .Field("buildOnLoad", &FenceWall::buildOnLoad);
}

void FPS::Reflect(eng::TypeBuilder<FPS>& t) {
  t.Field("fpsText", &FPS::fpsText).Field("isShowFPS", &FPS::isShowFPS).Field("updateTimeT", &FPS::updateTimeT);
}

void GizmoToggle::Reflect(eng::TypeBuilder<GizmoToggle>& t) {
  t.Field("gizmosOn", &GizmoToggle::gizmosOn);
}

// usingSingleScreenShot is private; it can be bound here because Reflect is a static member of the
// class.
void ScreenShot::Reflect(eng::TypeBuilder<ScreenShot>& t) {
  t.Field("usingSingleScreenShot", &ScreenShot::usingSingleScreenShot);
}

// Has to run before anything looks these types up: ObjectToJson, for one, skips a component whose
// type the registry does not find.
void RegisterToolComponents() {
  eng::ComponentRegistry& registry = eng::ComponentRegistry::Instance();
  registry.Add<FenceWall>("FenceWall");
  registry.Add<DrawMeshLine>("DrawMeshLine");
  registry.Add<DrawLine>("DrawLine");
  registry.Add<DrawP>("DrawP");
  registry.Add<GameTest>("GameTest");
  registry.Add<ScreenShot>("ScreenShot");
  registry.Add<FPS>("FPS");
  registry.Add<ContextMemuDemo>("ContextMemuDemo");
  registry.Add<GizmoToggle>("GizmoToggle");
  // Ties a command name to a member function. The first string repeats the name the type was
  // registered under above, so change the two together.
  AddContextCommand<FenceWall>("FenceWall", "CreateFenceWall", &FenceWall::CreateFenceWall);
  AddContextCommand<ContextMemuDemo>("ContextMemuDemo", "Test", &ContextMemuDemo::Test);
}
