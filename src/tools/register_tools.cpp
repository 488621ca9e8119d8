#include "tools/register_tools.h"

#include "tools/bot_route.h"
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

void RegisterToolComponents() {
  eng::ComponentRegistry& registry = eng::ComponentRegistry::Instance();
  registry.Add<BotRoute>("BotRoute");
  registry.Add<FenceWall>("FenceWall");
  registry.Add<DrawMeshLine>("DrawMeshLine");
  registry.Add<DrawLine>("DrawLine");
  registry.Add<DrawP>("DrawP");
  registry.Add<GameTest>("GameTest");
  registry.Add<ScreenShot>("ScreenShot");
  registry.Add<FPS>("FPS");
  registry.Add<ContextMemuDemo>("ContextMemuDemo");
  registry.Add<GizmoToggle>("GizmoToggle");
  AddContextCommand<FenceWall>("FenceWall", "CreateFenceWall", &FenceWall::CreateFenceWall);
  AddContextCommand<ContextMemuDemo>("ContextMemuDemo", "Test", &ContextMemuDemo::Test);
}
