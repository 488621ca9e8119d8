#pragma once
// Draws a scene: the 3D world through its main camera, then its UI.
//
// The play loop, once per frame:
//   scene.SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
//   scene.Frame(dt);
//   sceneRenderer.Render(window.DrawableWidth(), window.DrawableHeight());
//   window.Swap();
//
// World: Camera::Main(scene) gives the view; the projection uses the
// camera's field of view and clip planes with the drawable's aspect. Light,
// fog, sky and shadows come from Environment() (the DefaultLook() by
// default); the shadow box follows the first PartsModelRenderer (a game's
// character) when there is one, else the
// point the camera looks at on the ground. Drawn: every enabled
// TerrainRenderer, MeshRenderer (instanced ones one batch per mesh and
// material), MeshScatter (one batch each), PartsModelRenderer, MeshFilter
// (with a MeshRenderer naming no library mesh), and the particles of every
// enabled ParticleSystem; then, while the scene's Gizmos are on, its gizmo
// shapes over everything. Without a main camera only the sky colour and the UI show.
//
// UI, from CanvasSystem::DrawList: world-space canvases over the 3D view
// (their corners projected through the camera), then screen canvases on top.
// Images draw their sprite by name (IconAtlas icons, else assets/ui/NAME.png;
// none: a plain rectangle) in EffectiveColor(), with their fill; texts use
// DejaVu Sans (bold when asked) at fontSize times the element's scale,
// shrunk to fit their rect's width. Elements scaled to nothing are skipped.
//
// Needs a current OpenGL 3.3 context from construction to destruction; the
// scene must outlive the renderer. Storage is reused from frame to frame.

#include <memory>

#include "platform/core/scene.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"

namespace eng {

struct SceneRendererOptions {
  int shadowMapSize = 1024;
  bool shadows = true;
  bool softShadows = false;
  bool cullEachCopy = true;  // instance batches: off culls whole chunks only
};

struct SceneRenderStats {
  RenderStats world;        // the 3D passes: draw calls, instances, culled, particles
  int meshes = 0;           // single meshes submitted (terrain, props, parts models)
  int instanceBatches = 0;  // instance batches submitted
  int uiElements = 0;       // images and texts drawn
  int uiDrawCalls = 0;
  int DrawCalls() const { return world.drawCalls + uiDrawCalls; }
};

class SceneRenderer {
public:
  explicit SceneRenderer(Scene& scene, const SceneRendererOptions& options = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // One frame into the framebuffer bound for drawing (the window's back
  // buffer unless the caller bound another), the whole of it at width x
  // height pixels.
  void Render(int width, int height);
  // The same into `framebuffer` (0: the window).
  void Render(int width, int height, GLuint framebuffer);
  // Render in two halves, for a 3D view drawn at another size than the UI
  // (scaled up into the window between them): the world, then the UI, whose
  // world-space canvases follow the view the view pass last drew.
  void RenderView(int width, int height, GLuint framebuffer);
  void RenderUi(int width, int height, GLuint framebuffer);
  // A shadow map of size x size texels from the next frame on.
  void SetShadowMapSize(int size);

  // Light, fog, sky and shadow settings used every frame (camera matrices,
  // size, framebuffer and shadow focus are filled in by Render).
  FrameSettings& Environment();
  const SceneRenderStats& Stats() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
