// Local picture tool (not committed).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include "app/game_host.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/render_target.h"
#include "platform/window/window.h"
#include "player/player_controller.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"
using namespace eng;
// Skipped unless SHOTS is set, so an ordinary test run renders nothing.
TEST(Dbg, Shots) {
  const char* spec = std::getenv("SHOTS");  // "level frame frame ..."
  if (!spec) GTEST_SKIP();
  std::istringstream in(spec);
  int level; in >> level;
  // The window's size doesn't affect the pictures: they are drawn into the 540x960 target below.
  Window win(WindowOptions{.width = 64, .height = 64, .vsync = false, .hidden = true, .allowOffscreen = true});
  app::GameOptions o; o.inMemoryPrefs = true; o.screenWidth = 540; o.screenHeight = 960; o.level = level;
  app::GameHost host(o);
  HeadlessLoop loop(host.GetScene()); RouteBot bot; loop.SetBeforeFrame([&](Scene& s){ bot.BeforeFrame(s);});
  RenderTarget t(540, 960);
  SceneRenderer r(host.GetScene());
  int at = 0, f;
  while (in >> f) {
    // Frame numbers count from the start, so only the difference is run: "3 60 200" plays level 3
    // for 60 frames, then 140 more. List them in ascending order.
    loop.Run(f - at); at = f;
    if (const char* cam = std::getenv("CAM")) {
      float x, y, z, pitch, yaw; std::sscanf(cam, "%f %f %f %f %f", &x, &y, &z, &pitch, &yaw);
      // Placed after the run and before the render, so game frames can't move the camera in
      // between; repeated for each shot.
      Transform& ct = host.GetScene().Find("Main Camera")->GetTransform();
      ct.SetPosition(Vec3(x, y, z)); ct.SetEulerAngles(Vec3(pitch, yaw, 0));
    }
    r.Render(540, 960, t.Framebuffer());
    // Zero padding keeps files sorted by frame: L3_00060.png precedes L3_00200.png.
    char name[128]; std::snprintf(name, sizeof name, "/tmp/sd/shots/L%d_%05d.png", level, f);
    WritePng(name, t.Read());
    std::printf("%s state %d draws %d inst %d tris %lld\n", name, (int)GameManager::Instance()->gameState, r.Stats().DrawCalls(), r.Stats().world.instances, (long long)r.Stats().world.triangles);
  }
}
