/*
 * Draws a fixed showcase scene, a runner and train on a curved track with an interface on top, and
 * times it in a window. RunRenderDemo opens the window, builds the scene in its GL context, then
 * draws, optionally saves a screenshot, and swaps until the time is up or the window is asked to
 * quit. The scene uploads its meshes once, in the constructor; motion is computed from the time
 * passed to Draw, so nothing is stepped between frames. The track functions place the rails,
 * train, runner, coins and buildings alike, which keeps them lined up when the curve changes.
 */
#include "platform/render/render_demo.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/terrain_data.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/instanced.h"
#include "art/props.h"
#include "art/palette.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/text.h"
#include "platform/window/window.h"

namespace eng {
namespace {

// The demo track: a gentle S along +Z.
float TrackX(float z) { return 2.5f * std::sin(z / 14.0f); }
// The centre line at height 0; the bend is widest near z = 22, where the sine reaches 1 and x is
// 2.5.
Vec3 TrackPoint(float z) { return Vec3(TrackX(z), 0.0f, z); }
// The heading comes from the derivative of TrackX, so the two must change together. At z = 0 the
// slope is 2.5 / 14, about 0.18, which gives a yaw of about 10 degrees, the steepest on the track.
float TrackYaw(float z) {
  const float dx = 2.5f / 14.0f * std::cos(z / 14.0f);
  return std::atan2(dx, 1.0f) * kRad2Deg;
}
// Turns a model about its own origin first and then moves it, so its +Z axis follows the track.
Mat4 OnTrack(float z, float lift = 0.0f) {
  return glm::translate(Mat4(1.0f), TrackPoint(z) + Vec3(0, lift, 0)) *
         glm::rotate(Mat4(1.0f), TrackYaw(z) * kDeg2Rad, Vec3(0, 1, 0));
}

// Rolling hills that flatten into a green corridor along the track, with
// a pond on the left.
float GroundHeight(float x, float z) {
  // Measured along x, not at right angles to the track, which is close enough on so gentle a
  // curve.
  const float fromTrack = std::fabs(x - TrackX(z));
  const float hills = 1.6f * std::sin(x * 0.23f + 1.3f) * std::cos(z * 0.17f) + 1.1f * std::sin(z * 0.09f + x * 0.11f) + 1.4f;
  // Zero within 4 units of the track and 1 from 13 units on. It is squared below, so the ground
  // leaves the corridor without a crease: 8.5 units out gives 0.5 and a quarter of the hill
  // height.
  const float corridor = math::Clamp01((fromTrack - 4.0f) / 9.0f);
  float h = hills * corridor * corridor;
  // The tree loop and the water's placement repeat this centre, so moving the pond means changing
  // all three.
  const Vec2 pond(-8.0f, 13.0f);
  const float d = glm::length(Vec2(x, z) - pond);
  // A bowl 2.5 deep at the centre that meets the ground smoothly at its rim: 3 units out it is
  // 0.625 deep.
  if (d < 6.0f) h -= 2.5f * (1.0f - d / 6.0f) * (1.0f - d / 6.0f);
  return h;
}

// The ground's grid starts here; the mesh is built in the grid's own space.
const Vec3 kGroundOrigin(-32.0f, 0.0f, -30.0f);

// Samples 41 by 71 points, 1.6 apart, which span 64 units in x and 112 in z. Heights are stored
// row by row, with z rising by row, and are taken at world positions, so the mesh must be drawn at
// kGroundOrigin to fit the track and trees.
HeightGrid MakeGround() {
  HeightGrid g;
  g.columns = 41;
  g.rows = 71;
  g.cellSize = 1.6f;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c)
      g.heights.push_back(GroundHeight(kGroundOrigin.x + static_cast<float>(c) * g.cellSize,
                                       kGroundOrigin.z + static_cast<float>(r) * g.cellSize));
  return g;
}

// The scale applies first, then the yaw, then the move, so neither scale nor yaw shifts the model
// away from `p`.
Mat4 Place(const Vec3& p, float yawDegrees = 0.0f, float scale = 1.0f) {
  return glm::scale(glm::rotate(glm::translate(Mat4(1.0f), p), yawDegrees * kDeg2Rad, Vec3(0, 1, 0)), Vec3(scale));
}

}  // namespace

struct RenderDemoScene::Impl {
  // Needs a current GL context, since the meshes are uploaded here. The batches are filled here
  // too and are not changed by Draw.
  explicit Impl(const RenderDemoOptions& options)
      : renderer(options.shadowMapSize), bold(kDefaultBoldFontPath), view(options.view), soft(options.softShadows) {
    ground.Upload(BuildTerrain(MakeGround(), TerrainStyle{.sandHeight = -0.05f, .hillHeight = 2.2f}));
    water.Upload(BuildWaterPlane(11.0f, 11.0f, 6, 6));
    railMesh.Upload(BuildRailPiece());
    loco.Upload(BuildLocomotive());
    wagon.Upload(BuildCarriage());
    coin.Upload(BuildCoin());
    gemCyan.Upload(BuildGem(palette::kGemCyan));
    gemPink.Upload(BuildGem(palette::kGemPink));
    crate.Upload(BuildCrate(0.5f));
    station.Upload(BuildStation());
    sellPoint.Upload(BuildSellPoint());
    tree.Upload(BuildTree());
    for (int i = 0; i < kRunnerPartCount; ++i) runnerParts[static_cast<size_t>(i)].Upload(BuildRunnerPart(static_cast<RunnerPart>(i)));

    // The laid track: one instanced batch; the pieces behind the camera
    // stand in for a long run's worth of rails.
    rails = InstanceBatch(railMesh, Material{.castShadow = false});
    rails.Reserve(static_cast<size_t>(options.railCount));
    // Pieces lie one unit apart and run backwards from z = 2.5, just behind the runner, each
    // turned to the track's heading at its own spot.
    for (int i = 0; i < options.railCount; ++i) rails.Add(OnTrack(headZ - 1.5f - static_cast<float>(i)));

    trees = InstanceBatch(tree, Material{});
    // Sines of the index stand in for random numbers, so the layout is the same on every run.
    // Trees alternate sides, 6.5 to 10.5 units from the track, from z = -20 to about 80.
    for (int i = 0; i < 60; ++i) {
      const float z = -20.0f + static_cast<float>(i) * 1.7f;
      const float side = (i % 2 == 0) ? 1.0f : -1.0f;
      const float x = TrackX(z) + side * (6.5f + 4.0f * std::fabs(std::sin(static_cast<float>(i) * 1.7f)));
      // One unit more than the pond's radius of 6, which leaves a margin around the rim.
      if (glm::length(Vec2(x, z) - Vec2(-8.0f, 13.0f)) < 7.0f) continue;  // not in the pond
      // Sunk by 0.1 so that the trunk's foot does not hover where the ground slopes.
      trees.Add(Place(Vec3(x, GroundHeight(x, z) - 0.1f, z), static_cast<float>(i) * 47.0f,
                      0.8f + 0.4f * std::fabs(std::sin(static_cast<float>(i) * 2.3f))));
    }
  }

  void Draw(float time, int w, int h, GLuint framebuffer, bool shadows, bool interface);

  // The train, coins, gems, buildings and cameras are placed relative to this, so changing it
  // moves them together along the track; the pond and trees stay where they are.
  static constexpr float headZ = 4.0f;  // the runner's position along the track
  Renderer renderer;
  SpriteBatch sprites;
  IconAtlas icons;
  TextRenderer text;
  TextRenderer bold;
  GpuMesh ground, water, railMesh, loco, wagon, coin, gemCyan, gemPink, crate, station, sellPoint, tree;
  std::array<GpuMesh, kRunnerPartCount> runnerParts;
  InstanceBatch rails, trees;
  DemoView view;
  bool soft;
  const Material plain{};
  const Material coinMat{.emissive = Vec3(0.12f, 0.08f, 0.0f)};
  const Material waterMat{.color = Color(1, 1, 1, 0.85f), .castShadow = false, .receiveShadow = true};
  const Material groundMat{.castShadow = false};
};

// Draws the 3D scene between BeginFrame and EndFrame, then the interface in a sprite batch on the
// same framebuffer, so that it lands on top.
void RenderDemoScene::Impl::Draw(float time, int w, int h, GLuint framebuffer, bool shadows, bool interface) {
  // Camera behind and above the runner, looking ahead of it.
  const Vec3 runner = TrackPoint(headZ);
  Vec3 eye = runner + Vec3(0.0f, 12.5f, -13.5f);
  Vec3 target = runner + Vec3(0.0f, 0.0f, 3.0f);
  // Looks from the right side at the front of the train: the eye is at z = -4.5, level with the
  // first wagon.
  if (view == DemoView::Train) {
    eye = TrackPoint(headZ - 9.0f) + Vec3(6.5f, 3.2f, 0.5f);
    target = TrackPoint(headZ - 7.5f) + Vec3(0.0f, 0.8f, 0.0f);
  } else if (view == DemoView::Places) {
    // The target at z = 33 lies between the station at z = 30 and the sell points at z = 38.
    eye = TrackPoint(headZ + 22.0f) + Vec3(7.0f, 6.0f, -4.0f);
    target = TrackPoint(headZ + 29.0f) + Vec3(-1.0f, 0.5f, 0.0f);
  }
  FrameSettings fs;
  // With +X right, +Y up and +Z forward the axes are left-handed, hence the LH functions; the NO
  // projection gives the -1 to 1 depth range that OpenGL expects by default.
  fs.view = glm::lookAtLH(eye, target, Vec3(0, 1, 0));
  fs.projection = glm::perspectiveLH_NO(55.0f * kDeg2Rad, static_cast<float>(w) / static_cast<float>(h), 0.3f, 150.0f);
  fs.width = w;
  fs.height = h;
  // The point the default camera looks at. The other views leave the shadows centred here, around
  // the runner.
  fs.shadow.focus = runner + Vec3(0, 0, 3.0f);
  fs.shadow.enabled = shadows;
  fs.shadow.filter = soft ? ShadowFilter::Pcf3x3 : ShadowFilter::Pcf2x2;
  fs.framebuffer = framebuffer;
  renderer.BeginFrame(fs);

  renderer.Draw(ground, groundMat, glm::translate(Mat4(1.0f), kGroundOrigin));
  renderer.Draw(water, waterMat, Place(Vec3(-8.0f, -0.3f, 13.0f)));
  renderer.Draw(rails);
  renderer.Draw(trees);

  // Runner at the head of the track.
  const RunnerPose pose = PoseRunner(time * 1.4f);
  // Each part's matrix places it in the runner's own space, so the root multiplies from the left
  // to carry the posed body onto the track.
  const Mat4 runnerRoot = OnTrack(headZ);
  for (int i = 0; i < kRunnerPartCount; ++i)
    renderer.Draw(runnerParts[static_cast<size_t>(i)], plain, runnerRoot * pose.parts[static_cast<size_t>(i)]);

  // Train following a few units behind, carriages in a row.
  const float locoZ = headZ - 5.5f;
  renderer.Draw(loco, plain, OnTrack(locoZ));
  for (int c = 0; c < 3; ++c) {
    // The wagons come at z = -4.5, -7.1 and -9.7, and each takes its own heading, so the train
    // bends with the curve.
    const float z = locoZ - 3.0f - 2.6f * static_cast<float>(c);
    const Mat4 m = OnTrack(z);
    renderer.Draw(wagon, plain, m);
    // Cargo stacked in the open wagon.
    for (int k = 0; k < 4; ++k) {
      // The parity of k picks the left or right side and k < 2 the rear row, which fills four
      // corners. The middle wagon carries crates, the other two gems.
      const Vec3 slot((k % 2 == 0 ? -0.3f : 0.3f), kCarriageFloorY, (k < 2 ? -0.5f : 0.5f));
      if (c == 1)
        renderer.Draw(crate, plain, m * glm::translate(Mat4(1.0f), slot));
      else
        renderer.Draw(k % 2 ? gemPink : gemCyan, plain,
                      m * glm::translate(Mat4(1.0f), slot + Vec3(0, 0.36f, 0)) * glm::scale(Mat4(1.0f), Vec3(0.8f)));
    }
  }
  // Smoke from the chimney drifting back.
  const Vec3 chimney = Vec3(OnTrack(locoZ) * Vec4(0, 2.2f, 1.05f, 1));
  // The puffs share one loop of about 0.83 seconds, spaced a fourteenth apart, so the plume looks
  // steady without stored particles. Each rises, drifts back, grows from 0.3 to 0.9 and fades to
  // nothing at the end of its loop, which hides the jump back to the chimney.
  for (int p = 0; p < 14; ++p) {
    const float age = std::fmod(time * 1.2f + static_cast<float>(p) / 14.0f, 1.0f);
    const Vec3 pos = chimney + Vec3(0.3f * std::sin(static_cast<float>(p) * 2.1f) * age, 1.6f * age, -2.2f * age);
    renderer.AddParticle(pos, 0.3f + 0.6f * age, Color(1, 1, 1, 0.5f * (1.0f - age)));
  }

  // Coins in a line ahead, spinning; goods to collect; sparkles.
  for (int i = 0; i < 6; ++i) {
    // Six coins from z = 8 to 16; the index also shifts the bob and the spin, so they move as a
    // wave, not in step.
    const float z = headZ + 4.0f + 1.6f * static_cast<float>(i);
    const Vec3 p = TrackPoint(z) + Vec3(0, 0.9f + 0.12f * std::sin(time * 3.0f + static_cast<float>(i)), 0);
    renderer.Draw(coin, coinMat, Place(p, time * 180.0f + static_cast<float>(i) * 30.0f));
  }
  for (int i = 0; i < 3; ++i) {
    const float z = headZ + 16.0f + 3.0f * static_cast<float>(i);
    const Vec3 p = TrackPoint(z) + Vec3(i == 1 ? -1.5f : 1.5f, 0.8f, 0);
    renderer.Draw(i == 1 ? gemPink : gemCyan, plain, Place(p, time * 90.0f, 1.4f));
    for (int s = 0; s < 4; ++s) {
      // 1.57 is about a quarter turn, so the four sparkles spread evenly around the gem; the
      // factor 1.3 keeps their bobbing out of step with the circling.
      const float a = time * 2.0f + static_cast<float>(s) * 1.57f;
      renderer.AddParticle(p + Vec3(0.55f * std::cos(a), 0.2f * std::sin(a * 1.3f), 0.55f * std::sin(a)), 0.18f,
                           Color(1.0f, 0.95f, 0.6f, 0.9f));
    }
  }
  renderer.Draw(station, plain, Place(TrackPoint(headZ + 26.0f) + Vec3(-2.0f, 0.0f, 0.0f), 180.0f));
  renderer.Draw(sellPoint, plain, Place(TrackPoint(headZ + 34.0f) + Vec3(3.5f, 0.0f, 0.0f)));
  renderer.Draw(sellPoint, plain, Place(TrackPoint(headZ + 34.0f) + Vec3(-3.5f, 0.0f, 0.0f)));
  // Comes before the interface check, so a frame without an interface is still closed.
  renderer.EndFrame();

  // Interface, laid out for the portrait reference and scaled to the window.
  const float u = static_cast<float>(h) / 960.0f;
  if (!interface) return;
  sprites.Begin(w, h, framebuffer);
  // Sprite coordinates start at the bottom left with y up. Elements at the top are therefore given
  // as `top` minus a distance, and the shop card and tap hint as a distance from the bottom.
  const float top = static_cast<float>(h);
  const float fw = static_cast<float>(w);
  // Coin counter: pill with the coin icon and the balance.
  sprites.DrawNineSlice(icons.Get(Icon::RoundedRect), Vec2(16 * u, top - 74 * u), Vec2(170 * u, 54 * u),
                        palette::kUiShade, 0.5f * u);
  // A sprite is placed by its centre, a nine-slice by its lower left corner: the pill runs from 74
  // to 20 below the top, so its middle is at 47, where the coin goes.
  sprites.DrawSprite(icons.Get(Icon::Coin), Vec2(46 * u, top - 47 * u), Vec2(44 * u));
  text.Draw(sprites, "1 250", Vec2(78 * u, text.BaselineForCenter(top - 47 * u, 30 * u)),
            {.size = 30 * u, .color = palette::kUiTextLight});
  // Level title.
  bold.Draw(sprites, "Level 3", Vec2(fw * 0.5f, top - 62 * u),
            {.size = 38 * u, .color = palette::kUiTextLight, .align = TextAlign::Center,
             .shadowColor = Color(0, 0, 0, 0.35f)});
  // Settings gear.
  sprites.DrawSprite(icons.Get(Icon::Circle), Vec2(fw - 48 * u, top - 47 * u), Vec2(58 * u), {.tint = palette::kUiShade});
  sprites.DrawSprite(icons.Get(Icon::Gear), Vec2(fw - 48 * u, top - 47 * u), Vec2(40 * u),
                     {.tint = palette::kUiTextLight, .rotation = time * 20.0f});
  // Rail budget gauge.
  const float gaugeW = fw - 120 * u;
  const Vec2 gaugeMin(60 * u, top - 122 * u);
  sprites.DrawNineSlice(icons.Get(Icon::GaugeBar), gaugeMin, Vec2(gaugeW, 26 * u), palette::kUiShade, 0.4f * u);
  // Swings between 0.35 and 0.65, so the label below counts from about 70 to 130.
  const float railFill = 0.35f + 0.3f * (0.5f + 0.5f * std::sin(time));
  // The zero pivot places this sprite by its corner, as the bar behind it is, with an inset of 4
  // on each side: 26 high outside, 18 inside.
  sprites.DrawSprite(icons.Get(Icon::GaugeBar), gaugeMin + Vec2(4 * u, 4 * u), Vec2(gaugeW - 8 * u, 18 * u),
                     {.tint = palette::kUiOrange, .pivot = Vec2(0.0f), .fill = SpriteFill::Horizontal,
                      .fillAmount = railFill});
  char railText[32];
  std::snprintf(railText, sizeof railText, "Rails %d", static_cast<int>(railFill * 200.0f));
  text.Draw(sprites, railText, Vec2(fw * 0.5f, text.BaselineForCenter(gaugeMin.y + 13 * u, 18 * u)),
            {.size = 18 * u, .color = palette::kUiTextLight, .align = TextAlign::Center,
             .shadowColor = Color(0, 0, 0, 0.4f), .shadowOffset = Vec2(1, -1)});
  // Radial cooldown ring and sound / vibration toggles.
  sprites.DrawSprite(icons.Get(Icon::Ring), Vec2(fw - 48 * u, top - 170 * u), Vec2(52 * u), {.tint = palette::kUiShade});
  // Laid over the dim full ring, which shows through as the part still to fill; the share climbs
  // from 0.35 to 0.95 and starts again about every 3.3 seconds.
  sprites.DrawSprite(icons.Get(Icon::Ring), Vec2(fw - 48 * u, top - 170 * u), Vec2(52 * u),
                     {.tint = palette::kUiGreen, .fill = SpriteFill::Radial360, .fillAmount = std::fmod(time * 0.3f, 1.0f) * 0.6f + 0.35f, .fillOrigin = 2});
  sprites.DrawSprite(icons.Get(Icon::SpeakerOn), Vec2(fw - 48 * u, top - 230 * u), Vec2(40 * u), {.tint = palette::kUiTextLight});
  sprites.DrawSprite(icons.Get(Icon::VibrationOff), Vec2(fw - 48 * u, top - 280 * u), Vec2(40 * u), {.tint = palette::kUiTextLight});
  // Tap-to-start hint: a swinging hand over a label.
  const float swing = std::sin(time * 3.0f);
  text.Draw(sprites, "Tap to start", Vec2(fw * 0.5f, 600 * u),
            {.size = 34 * u, .color = palette::kUiTextLight, .align = TextAlign::Center,
             .shadowColor = Color(0, 0, 0, 0.45f)});
  // The hand swings from 40 to 140 units right of centre and tilts with the same sine, so it leans
  // the way it moves.
  sprites.DrawSprite(icons.Get(Icon::Hand), Vec2(fw * 0.5f + 90 * u + 50 * u * swing, 540 * u), Vec2(72 * u),
                     {.rotation = -10.0f * swing});
  // Shop card: upgrade price with a coin.
  const Vec2 card(16 * u, 16 * u);
  sprites.DrawNineSlice(icons.Get(Icon::RoundedRect), card, Vec2(240 * u, 70 * u), palette::kUiPanel, 0.5f * u);
  bold.Draw(sprites, "Speed  \u2191", Vec2(card.x + 18 * u, card.y + 40 * u), {.size = 22 * u, .color = palette::kUiText});
  sprites.DrawSprite(icons.Get(Icon::Coin), Vec2(card.x + 30 * u, card.y + 20 * u), Vec2(22 * u));
  // The escapes put a middle dot and accented letters in the line, which takes the text drawing
  // beyond ASCII.
  text.Draw(sprites, "300 \u00B7 Vitesse \u00E9t\u00E9", Vec2(card.x + 48 * u, card.y + 13 * u),
            {.size = 18 * u, .color = palette::kUiText});
  sprites.End();

}

RenderDemoScene::RenderDemoScene(const RenderDemoOptions& options) : impl_(std::make_unique<Impl>(options)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
RenderDemoScene::~RenderDemoScene() = default;

void RenderDemoScene::Draw(float time, int width, int height, GLuint framebuffer, bool shadows, bool interface) {
  impl_->Draw(time, width, height, framebuffer, shadows, interface);
}

// The reference points into the scene's renderer, so it must not outlive the scene.
const RenderStats& RenderDemoScene::Stats() const { return impl_->renderer.Stats(); }

RenderDemoResult RunRenderDemo(float seconds, const std::string& screenshotPath, const RenderDemoOptions& options) {
  WindowOptions wo;
  wo.title = "Tracklayer render demo";
  wo.width = options.width;
  wo.height = options.height;
  wo.vsync = options.vsync;
  wo.hidden = options.hidden;
  wo.allowOffscreen = options.allowOffscreen;
  wo.msaaSamples = options.msaaSamples;
  Window window(wo);

  RenderDemoResult result;
  // Reports what the window came up with, which can differ from the options asked for.
  result.videoDriver = window.VideoDriver();
  result.msaaSamples = window.MsaaSamples();
  result.glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Built after the window, whose GL context the uploads need, and destroyed before it, since
  // locals go in reverse order.
  RenderDemoScene scene(options);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  double totalMs = 0.0;
  bool lastFrame = false;
  while (!lastFrame) {
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    // Decided before drawing, so at least one frame is drawn even for zero seconds, and the final
    // frame is known in time for the screenshot.
    lastFrame = t >= seconds || window.QuitRequested();
    // Events are pumped for the window's sake; the demo takes no input.
    SDL_Event e;
    // A quit seen here takes effect on the next pass, which still draws one last frame.
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) window.RequestQuit();

    // Read again for each frame, so a resized window gets the right viewport and aspect ratio.
    const int w = window.DrawableWidth(), h = window.DrawableHeight();
    scene.Draw(static_cast<float>(t), w, h, 0, options.shadows, options.interface);
    result.stats = scene.Stats();
    // Must come before the swap, after which the back buffer's contents are undefined.
    if (lastFrame && !screenshotPath.empty()) WriteScreenshotPng(screenshotPath, w, h);
    window.Swap();

    // Taken after the swap and measured from the previous one, so with vsync the time includes the
    // wait for the display.
    const auto end = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - last).count();
    last = end;
    if (result.frames > 0) {  // the first frame pays for start-up work
      totalMs += ms;
      result.worstFrameMs = std::max(result.worstFrameMs, ms);
    }
    ++result.frames;
  }
  // The untimed first frame is left out of the divisor: 3 frames average 2 times, and a single
  // frame gives 0 instead of a division by zero.
  result.averageFrameMs = result.frames > 1 ? totalMs / (result.frames - 1) : 0.0;
  return result;
}

}  // namespace eng
