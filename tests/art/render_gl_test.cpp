// Drawing tests: they need an OpenGL 3.3 context. Without a display they
// use SDL's offscreen driver; where no context can be had at all they skip.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "art/register_art.h"
#include "platform/core/input.h"
#include "platform/render/baked_outline.h"
#include "platform/render/font.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/instanced.h"
#include "platform/render/primitives.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/text.h"
#include "platform/render/view_target.h"
#include "platform/window/window.h"

using namespace eng;

namespace {

constexpr int kW = 96, kH = 96;

class RenderGl : public ::testing::Test {
protected:
  void SetUp() override {
    try {
      window_ = std::make_unique<Window>(
          WindowOptions{.width = kW, .height = kH, .vsync = false, .hidden = true, .allowOffscreen = true});
    } catch (const WindowError& e) {
      GTEST_SKIP() << "no OpenGL context: " << e.what();
    }
    target_ = std::make_unique<RenderTarget>(kW, kH);
  }

  // A camera at (0, 0, -5) looking along +Z at the origin.
  FrameSettings Frame(bool shadows = false) const {
    FrameSettings f;
    f.view = glm::lookAtLH(Vec3(0, 0, -5), Vec3(0.0f), Vec3(0, 1, 0));
    f.projection = glm::perspectiveLH_NO(60.0f * kDeg2Rad, 1.0f, 0.1f, 50.0f);
    f.width = kW;
    f.height = kH;
    f.framebuffer = target_->Framebuffer();
    f.clearColor = Color(0, 0, 0, 1);
    f.fog.density = 0.0f;
    f.shadow.enabled = shadows;
    f.sky.enabled = false;  // uncovered pixels keep the clear colour
    return f;
  }

  static int Brightness(const Bitmap& img, int x, int y) {  // x, y from the top-left
    const std::uint8_t* p = img.At(x, y);
    return p[0] + p[1] + p[2];
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderTarget> target_;
};

}  // namespace

TEST_F(RenderGl, FacesTowardTheCameraAreDrawnAndLit) {
  Renderer r(512);
  // A white quad facing the camera (normal -Z) on the left, the same quad
  // facing away on the right: culling must keep only the first.
  MeshData toward, away;
  toward.AddQuad({-2, -1, 0}, {-2, 1, 0}, {-0.2f, 1, 0}, {-0.2f, -1, 0}, Color(1.0f));
  away.AddQuad({0.2f, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0.2f, 1, 0}, Color(1.0f));
  ASSERT_LT(toward.vertices[0].normal.z, 0.0f);
  ASSERT_GT(away.vertices[0].normal.z, 0.0f);
  const GpuMesh a(toward), b(away);
  FrameSettings f = Frame();
  f.light.direction = Vec3(0, 0, 1);  // light travels with the camera's view: the facing quad is fully lit
  r.BeginFrame(f);
  r.Draw(a, Material{}, Mat4(1.0f));
  r.Draw(b, Material{}, Mat4(1.0f));
  r.EndFrame();
  const Bitmap img = target_->Read();
  EXPECT_GT(Brightness(img, kW / 4, kH / 2), 500);  // left: the lit face (white times light + ambient)
  EXPECT_EQ(Brightness(img, 3 * kW / 4, kH / 2), 0);  // right: culled, clear colour
  EXPECT_EQ(r.Stats().drawCalls, 2);
}

TEST_F(RenderGl, ShadowsDarkenTheGroundBesideABox) {
  Renderer r(1024);
  const GpuMesh ground(BuildBox(Vec3(20, 0.2f, 20), Color(1.0f)));
  // Closed, and without its bottom: both cast with their faces towards the light alone.
  MeshData openBox;
  AddBox(openBox, Vec3(0.0f), Vec3(1.5f), Color(1.0f), false);
  const GpuMesh boxes[] = {GpuMesh(BuildBox(Vec3(1.5f), Color(1.0f))), GpuMesh(openBox)};
  ASSERT_EQ(boxes[0].GetClosure(), Closure::Closed);
  ASSERT_EQ(boxes[1].GetClosure(), Closure::OpenBelow);
  FrameSettings f = Frame(true);
  // Looking straight down; the light comes in at 45 degrees travelling +X,
  // so the floating box's shadow falls about two units to its right.
  f.view = glm::lookAtLH(Vec3(0, 10, 0), Vec3(0.0f), Vec3(0, 0, 1));
  f.light.direction = Vec3(1.0f, -1.0f, 0.0f);
  f.shadow.focus = Vec3(0.0f);
  f.shadow.radius = 8.0f;
  f.shadow.strength = 1.0f;
  auto PixelOf = [&](const Vec3& p) {
    const Vec4 c = f.projection * f.view * Vec4(p, 1.0f);
    const Vec2 ndc = Vec2(c) / c.w;
    return glm::ivec2(static_cast<int>((ndc.x * 0.5f + 0.5f) * kW), static_cast<int>((0.5f - ndc.y * 0.5f) * kH));
  };
  const glm::ivec2 shadowed = PixelOf(Vec3(1.9f, 0.1f, 0.0f)), lit = PixelOf(Vec3(-1.9f, 0.1f, 0.0f));

  for (const GpuMesh& box : boxes) {
    SCOPED_TRACE(box.GetClosure() == Closure::Closed ? "closed" : "open below");
    for (bool enabled : {true, false}) {
      f.shadow.enabled = enabled;
      r.BeginFrame(f);
      r.Draw(ground, Material{}, Mat4(1.0f));
      r.Draw(box, Material{}, glm::translate(Mat4(1.0f), Vec3(0.0f, 2.0f, 0.0f)));
      r.EndFrame();
      const Bitmap img = target_->Read();
      const int inShadow = Brightness(img, shadowed.x, shadowed.y), inLight = Brightness(img, lit.x, lit.y);
      if (enabled) {
        EXPECT_LT(inShadow, inLight * 2 / 3) << "shadow " << inShadow << " vs light " << inLight;
        EXPECT_GT(inShadow, 0);  // ambient still reaches it
        EXPECT_GT(r.Stats().shadowDrawCalls, 0);
      } else {
        EXPECT_NEAR(inShadow, inLight, 6);
      }
    }
  }
}

TEST_F(RenderGl, SkyFillsOnlyWhatNothingCovers) {
  Renderer r(512);
  const GpuMesh box(BuildBox(Vec3(1.0f), Color(1, 0, 0, 1)));
  FrameSettings f = Frame();
  f.sky.enabled = true;
  f.fog.color = Vec3(1, 1, 1);   // horizon
  f.sky.zenith = Vec3(0, 0, 1);  // overhead
  r.BeginFrame(f);
  r.Draw(box, Material{.unlit = true}, Mat4(1.0f));
  r.EndFrame();
  const Bitmap img = target_->Read();
  const std::uint8_t* top = img.At(2, 0);
  const std::uint8_t* horizon = img.At(2, kH / 2);
  EXPECT_LT(top[0], horizon[0]);  // bluer toward the top (the view looks 30 degrees up there)
  EXPECT_GT(horizon[0], 240);     // the horizon is the fog colour
  EXPECT_EQ(img.At(kW / 2, kH / 2)[0], 255);  // the box stays in front of the sky
  EXPECT_EQ(img.At(kW / 2, kH / 2)[2], 0);
}

// Cleared to the horizon colour, the sky is drawn above the horizon only:
// the same picture, above and below, as the sky over the whole screen.
TEST_F(RenderGl, SkyCutAtTheHorizonLooksLikeTheWholeSky) {
  struct Case {
    const char* name;
    float pitchDeg;  // up positive
  };
  const Case cases[] = {{"level", 0.0f}, {"tilted up", 20.0f}, {"tilted down", -20.0f}, {"all ground", -70.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer r(512);
    FrameSettings f = Frame();
    const float p = c.pitchDeg * kDeg2Rad;
    f.view = glm::lookAtLH(Vec3(0, 0, -5), Vec3(0, 0, -5) + Vec3(0, std::sin(p), std::cos(p)), Vec3(0, 1, 0));
    f.sky.enabled = true;
    f.fog.color = Vec3(1, 1, 1);
    f.sky.zenith = Vec3(0, 0, 1);
    Bitmap pictures[2];
    for (int cut = 0; cut < 2; ++cut) {
      // Cleared to the horizon colour the sky is cut; to a hair off it, drawn whole.
      f.clearColor = cut ? Color(1, 1, 1, 1) : Color(1, 1, 254.0f / 255.0f, 1);
      r.BeginFrame(f);
      r.EndFrame();
      pictures[cut] = target_->Read();
    }
    for (int y = 0; y < kH; y += 5)
      for (int x = 0; x < kW; x += 19)
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_NEAR(pictures[1].At(x, y)[ch], pictures[0].At(x, y)[ch], 2) << x << ", " << y;
    if (c.pitchDeg >= 0.0f) {
      EXPECT_LT(pictures[1].At(2, 0)[0], 200);  // bluer toward the top
    }
  }
}

// The ground is drawn after what stands on it (so hidden ground is never
// shaded) and must still end up behind it, and in front of what it hides.
TEST_F(RenderGl, GroundDrawnLastKeepsItsDepth) {
  Renderer r(512);
  const GpuMesh near(BuildBox(Vec3(0.4f), Color(1, 0, 0, 1)));
  const GpuMesh wall(BuildBox(Vec3(8.0f, 8.0f, 0.1f), Color(0, 1, 0, 1)));
  const GpuMesh far(BuildBox(Vec3(2.0f), Color(0, 0, 1, 1)));
  FrameSettings f = Frame();
  r.BeginFrame(f);
  const Material unlit{.unlit = true};
  r.DrawBackdrop(wall, unlit, Mat4(1.0f), IndexRange{0, static_cast<std::size_t>(wall.IndexCount())});
  r.Draw(near, unlit, glm::translate(Mat4(1.0f), Vec3(0, 0, -2)));
  r.Draw(far, unlit, glm::translate(Mat4(1.0f), Vec3(0, 0, 2)));
  r.EndFrame();
  const Bitmap img = target_->Read();
  const std::uint8_t* centre = img.At(kW / 2, kH / 2);
  EXPECT_EQ(centre[0], 255);  // the near box in front of the ground
  EXPECT_EQ(centre[1], 0);
  int hidden = 0;  // pixels of the far box showing through the ground
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) hidden += img.At(x, y)[2] > 0 ? 1 : 0;
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(img.At(kW / 2 + 30, kH / 2)[1], 255);  // the ground all round
}

TEST_F(RenderGl, InstancedBatchDrawsEveryCopyInOneCall) {
  Renderer r(512);
  const GpuMesh cube(BuildBox(Vec3(0.5f), Color(1.0f)));
  InstanceBatch batch(cube, Material{.color = Color(0, 1, 0, 1)});
  for (float x : {-1.5f, 0.0f, 1.5f}) batch.Add(glm::translate(Mat4(1.0f), Vec3(x, 0, 0)));
  FrameSettings f = Frame();
  r.BeginFrame(f);
  r.Draw(batch);
  r.EndFrame();
  Bitmap img = target_->Read();
  EXPECT_EQ(r.Stats().drawCalls, 1);
  EXPECT_EQ(r.Stats().instances, 3);
  int greenColumns = 0;
  for (int x = 0; x < kW; ++x) greenColumns += img.At(x, kH / 2)[1] > 40;
  EXPECT_GT(greenColumns, 20);
  // Moving one instance away is seen after the next frame's sync.
  batch.Set(1, glm::translate(Mat4(1.0f), Vec3(0, 30, 0)));
  r.BeginFrame(f);
  r.Draw(batch);
  r.EndFrame();
  img = target_->Read();
  EXPECT_LT(img.At(kW / 2, kH / 2)[1], 10);
}

TEST_F(RenderGl, SpritesFillsAndTextLandWhereAsked) {
  SpriteBatch batch;
  art::RegisterArt();  // the game's icons
  IconAtlas icons(64);
  TextRenderer text;
  struct FillCase {
    SpriteParams params;
    bool rightHalf;  // which half of the circle shows at half fill
  };
  const FillCase fills[] = {
      {{.fill = SpriteFill::Radial360, .fillAmount = 0.5f, .fillOrigin = 2}, true},   // from the top, clockwise
      {{.fill = SpriteFill::Radial360, .fillAmount = 0.5f, .fillOrigin = 2, .fillClockwise = false}, false},
      {{.fill = SpriteFill::Radial360, .fillAmount = 0.5f, .fillOrigin = 0}, false},  // from the bottom, clockwise
      {{.fill = SpriteFill::Horizontal, .fillAmount = 0.5f, .fillOrigin = 0}, false},
      {{.fill = SpriteFill::Horizontal, .fillAmount = 0.5f, .fillOrigin = 1}, true},
  };
  for (const FillCase& c : fills) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.Begin(kW, kH, target_->Framebuffer());
    batch.DrawRect(Vec2(0, 0), Vec2(20, 10), Color(1, 0, 0, 1));  // bottom-left corner
    SpriteParams p = c.params;
    p.tint = Color(0, 0, 1, 1);
    batch.DrawSprite(icons.Get("circle"), Vec2(48, 48), Vec2(40), p);
    text.Draw(batch, "Hi", Vec2(60, 6), {.size = 16, .color = Color(1.0f)});
    batch.End();
    const Bitmap img = target_->Read();  // row 0 at the top
    auto px = [&](int x, int yFromBottom) { return img.At(x, kH - 1 - yFromBottom); };
    EXPECT_EQ(px(5, 5)[0], 255);
    EXPECT_EQ(px(25, 5)[0], 0);
    const int right = px(60, 48)[2], left = px(36, 48)[2];
    EXPECT_GT(c.rightHalf ? right : left, 200) << static_cast<int>(c.params.fill) << " origin " << c.params.fillOrigin;
    EXPECT_LT(c.rightHalf ? left : right, 10) << static_cast<int>(c.params.fill) << " origin " << c.params.fillOrigin;
    int white = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 58; x < 90; ++x) white += px(x, y)[0] > 128 && px(x, y)[2] > 128;
    EXPECT_GT(white, 10);
  }
}

TEST_F(RenderGl, AnOutlineBakedOnceLooksAsItsStamps) {
  art::RegisterArt();
  IconAtlas icons(64);
  const Sprite& gear = icons.Get("gear");
  std::vector<Vec2> offsets;
  OutlineOffsets(3.0f, offsets);
  const Color rim(0.1f, 0.05f, 0.3f, 0.9f);
  SpriteBatch batch;
  // The rim over a coloured ground, then the sprite itself on top.
  auto draw = [&](BakedOutlines* outlines, Vec2 at) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
    glClearColor(0.8f, 0.6f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.Begin(kW, kH, target_->Framebuffer());
    SpriteParams p{.tint = rim, .pivot = Vec2(0.0f)};
    const bool baked = outlines && outlines->Draw(batch, gear, at, Vec2(40.0f), offsets, rim, target_->Framebuffer(), kW, kH);
    if (!baked)
      for (const Vec2& o : offsets) batch.DrawSprite(gear, at + o, Vec2(40.0f), p);
    batch.DrawSprite(gear, at, Vec2(40.0f), {.tint = Color(1.0f), .pivot = Vec2(0.0f)});
    batch.End();
    if (outlines) outlines->EndFrame();
    return std::make_pair(baked, target_->Read());
  };
  struct Case {
    const char* name;
    std::vector<Vec2> places;  // one a frame
    std::vector<bool> baked;
  };
  const Case cases[] = {
      {"still: baked from its second frame", {{20.3f, 24.6f}, {20.3f, 24.6f}, {20.3f, 24.6f}}, {false, true, true}},
      {"moved by whole pixels: still baked", {{20.3f, 24.6f}, {20.3f, 24.6f}, {31.3f, 12.6f}, {31.3f, 12.6f}},
       {false, true, true, true}},
      {"moving within a pixel: stamped", {{20.3f, 24.6f}, {20.5f, 24.6f}, {20.7f, 24.6f}}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BakedOutlines outlines;
    for (std::size_t f = 0; f < c.places.size(); ++f) {
      SCOPED_TRACE(f);
      const auto [baked, img] = draw(&outlines, c.places[f]);
      EXPECT_EQ(baked, c.baked[f]);
      const Bitmap stamped = draw(nullptr, c.places[f]).second;
      int rimPixels = 0, worst = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          for (int k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(img.At(x, y)[k] - stamped.At(x, y)[k]));
            rimPixels += k == 0 && stamped.At(x, y)[0] < 100;  // the ground and the gear are light
          }
      EXPECT_LE(worst, 3);  // rounding: the layers are added up in eight bits either way
      EXPECT_GT(rimPixels, 20);
    }
  }
}

TEST_F(RenderGl, PngSpritesKeepTheirTopRowOnTop) {
  Bitmap picture(2, 2);  // red top row, green bottom row
  picture.Set(0, 0, Color(1, 0, 0, 1));
  picture.Set(1, 0, Color(1, 0, 0, 1));
  picture.Set(0, 1, Color(0, 1, 0, 1));
  picture.Set(1, 1, Color(0, 1, 0, 1));
  const std::string path = (std::filesystem::temp_directory_path() / "tracklayer_sprite.png").string();
  WritePng(path, picture);
  const Texture texture = Texture::FromPng(path, false);
  std::filesystem::remove(path);
  EXPECT_THROW(Texture::FromPng("/nonexistent/sprite.png"), std::runtime_error);
  SpriteBatch batch;
  glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  batch.Begin(kW, kH, target_->Framebuffer());
  batch.DrawSprite(SpriteOf(texture), Vec2(0.0f), Vec2(kW, kH), {.pivot = Vec2(0.0f)});
  batch.End();
  const Bitmap img = target_->Read();
  EXPECT_EQ(img.At(kW / 2, 4)[0], 255);       // top of the screen: red
  EXPECT_EQ(img.At(kW / 2, kH - 4)[1], 255);  // bottom: green
}

TEST_F(RenderGl, ParticlesBlendOverTheScene) {
  Renderer r(512);
  FrameSettings f = Frame();
  f.clearColor = Color(0, 0, 1, 1);
  r.BeginFrame(f);
  r.AddParticle(Vec3(0.0f), 1.5f, Color(1, 0, 0, 0.5f));
  r.EndFrame();
  const Bitmap img = target_->Read();
  const std::uint8_t* centre = img.At(kW / 2, kH / 2);
  EXPECT_NEAR(centre[0], 128, 8);  // half red over blue
  EXPECT_NEAR(centre[2], 127, 8);
  EXPECT_EQ(img.At(2, 2)[0], 0);   // the puff is round and small
  EXPECT_EQ(r.Stats().particles, 1);
}

// A flat particle is a hard rectangle in the world: it keeps the corners a
// puff of the same size leaves clear, dims as it turns from the viewer, and
// edge-on it is gone.
TEST_F(RenderGl, FlatParticlesAreRectanglesThatDimAsTheyTurn) {
  const int corner = kW / 2 + 10;  // (0.6, 0.6) from the centre: outside a 1.5 wide puff's circle
  const float c60 = 0.75f * std::cos(60.0f * kDeg2Rad), s60 = 0.75f * std::sin(60.0f * kDeg2Rad);
  const struct {
    const char* name;
    bool flat;
    Vec3 across, along;
    bool cornerCovered;
    int centreRed;  // about, out of 255; -1 for nothing drawn
  } cases[] = {
      {"puff", false, {}, {}, false, 255},
      {"paper facing the camera", true, {0.75f, 0, 0}, {0, 0.75f, 0}, true, 255},
      {"paper turned 60 degrees", true, {c60, 0, s60}, {0, 0.75f, 0}, false, static_cast<int>(255 * (0.55f + 0.45f * 0.5f))},
      {"paper edge-on", true, {0.75f, 0, 0}, {0, 0, 0.75f}, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer r(512);
    r.BeginFrame(Frame());
    if (c.flat)
      r.AddFlatParticle(Vec3(0.0f), c.across, c.along, Color(1, 0, 0, 1));
    else
      r.AddParticle(Vec3(0.0f), 1.5f, Color(1, 0, 0, 1));
    r.EndFrame();
    const Bitmap img = target_->Read();
    EXPECT_EQ(img.At(corner, corner)[0] > 128, c.cornerCovered);
    if (c.centreRed < 0)
      EXPECT_EQ(img.At(kW / 2, kH / 2 - 8)[0], 0);
    else
      EXPECT_NEAR(img.At(kW / 2, kH / 2)[0], c.centreRed, 12);
  }
}

TEST_F(RenderGl, InstanceChunksOutsideTheViewAreSkipped) {
  Renderer r(512);
  const GpuMesh cube(BuildBox(Vec3(0.5f), Color(1.0f)));
  InstanceBatch track(cube, Material{});
  // A line of 200 copies running from in front of the camera to far behind it.
  for (int i = 0; i < 200; ++i) track.Add(glm::translate(Mat4(1.0f), Vec3(0, 0, 2.0f - static_cast<float>(i))));
  r.BeginFrame(Frame());
  r.Draw(track);
  r.EndFrame();
  EXPECT_GT(r.Stats().culled, 128);
  EXPECT_GT(r.Stats().instances, 0);
  EXPECT_EQ(r.Stats().instances + r.Stats().culled, 200);
  EXPECT_GT(target_->Read().At(kW / 2, kH / 2)[0], 50);  // the nearest copies are drawn
}

TEST_F(RenderGl, CopiesOutsideTheViewAreSkippedOneByOne) {
  // Copies left, centre and right of the view at the given indices; every
  // other copy lies far to a side, so each chunk touches the view but most
  // of its copies do not.
  struct Case {
    const char* name;
    int copies;
    int left, centre, right;  // indices, -1 for none
    bool eachCopy;
    bool shadows;
    int instances, drawCalls;
  };
  const Case cases[] = {
      {"apart in one chunk: gathered", 6, 0, 3, 5, true, false, 3, 1},
      {"apart, with the shadow pass gathering first", 6, 0, 3, 5, true, true, 3, 1},
      {"one unbroken run", 5, 1, 2, 3, true, false, 3, 1},
      {"across three chunks", 70, 5, 40, 69, true, false, 3, 1},
      {"only the centre", 4, -1, 2, -1, true, false, 1, 1},
      {"none in view", 2, -1, -1, -1, true, false, 0, 0},
      {"chunks only", 5, 0, 2, 4, false, false, 5, 1},
  };
  const GpuMesh cube(BuildBox(Vec3(0.5f), Color(1.0f)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer r(512);
    InstanceBatch batch(cube, Material{.color = Color(0, 1, 0, 1)});
    batch.cullEachCopy = c.eachCopy;
    for (int i = 0; i < c.copies; ++i) {
      const float x = i == c.left ? -1.5f : i == c.centre ? 0.0f : i == c.right ? 1.5f : (i % 2 ? 40.0f : -40.0f);
      batch.Add(glm::translate(Mat4(1.0f), Vec3(x, 0, 0)));
    }
    r.BeginFrame(Frame(c.shadows));
    r.Draw(batch);
    r.EndFrame();
    EXPECT_EQ(r.Stats().instances, c.instances);
    EXPECT_EQ(r.Stats().instances + r.Stats().culled, c.copies);
    EXPECT_EQ(r.Stats().drawCalls, c.drawCalls);
    const Bitmap img = target_->Read();
    // A cube 1.5 to the side at 5 in front sits about 25 pixels from the middle.
    EXPECT_EQ(img.At(kW / 2 - 25, kH / 2)[1] > 40, c.left >= 0);
    EXPECT_EQ(img.At(kW / 2, kH / 2)[1] > 40, c.centre >= 0);
    EXPECT_EQ(img.At(kW / 2 + 25, kH / 2)[1] > 40, c.right >= 0);
  }
}

TEST_F(RenderGl, EventPumpFeedsInputOnceAndReportsQuit) {
  Input input;
  input.BeginFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 0;
  e.button.windowID = SDL_GetWindowID(window_->Handle());
  SDL_PushEvent(&e);
  EXPECT_TRUE(window_->PollEvents(input));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  ASSERT_EQ(input.TouchCount(), 1);  // the mouse acts as finger 0, once
  EXPECT_NEAR(input.GetTouch(0).position.y, static_cast<float>(window_->DrawableHeight() - 1), 1e-3f);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window_->PollEvents(input));
  EXPECT_TRUE(window_->QuitRequested());
}

TEST_F(RenderGl, ShaderErrorsNameTheProgramAndStage) {
  const char* vs = "layout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
  const char* fs = "out vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  EXPECT_NO_THROW(Shader("ok", vs, fs));
  const struct {
    const char* vertex;
    const char* fragment;
    const char* expected;
  } cases[] = {
      {"void main() { gl_Position = undefinedThing; }\n", fs, "shader 'broken': vertex stage does not compile"},
      {vs, "out vec4 c;\nvoid main() { c = 1.0 + ; }\n", "shader 'broken': fragment stage does not compile"},
      // Compiles alone but uses a function that is never defined: fails at link.
      {vs, "out vec4 c;\nvec4 Missing();\nvoid main() { c = Missing(); }\n", "shader 'broken' does not link"},
  };
  for (const auto& c : cases) {
    try {
      Shader s("broken", c.vertex, c.fragment);
      ADD_FAILURE() << "expected an error: " << c.expected;
    } catch (const ShaderError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(RenderGl, LeavingFullscreenRestoresTheWindowedSize) {
  Input input;
  window_->ToggleFullscreen();
  EXPECT_TRUE(window_->Fullscreen());
  EXPECT_TRUE(window_->Resized());
  window_->ToggleFullscreen();
  window_->PollEvents(input);
  EXPECT_FALSE(window_->Fullscreen());
  EXPECT_EQ(window_->Width(), kW);
  EXPECT_EQ(window_->Height(), kH);
}

TEST_F(RenderGl, ScreenshotReadsTheBackBufferTopRowFirst) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_->DrawableWidth(), window_->DrawableHeight());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, window_->DrawableHeight() - 10, window_->DrawableWidth(), 10);  // top band
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const std::string path = (std::filesystem::temp_directory_path() / "tracklayer_shot.png").string();
  WriteScreenshotPng(path, window_->DrawableWidth(), window_->DrawableHeight());
  const Bitmap img = ReadPng(path);
  std::filesystem::remove(path);
  EXPECT_EQ(img.At(2, 2)[0], 255);
  EXPECT_EQ(img.At(2, img.height - 3)[2], 255);
  EXPECT_THROW(WriteScreenshotPng("/nonexistent_dir/x.png", 4, 4), std::runtime_error);
}

// A multisampled target softens a slanted edge once resolved; a plain one
// leaves only the two colours. Read() resolves a multisampled target itself.
TEST_F(RenderGl, MultisampledTargetResolvesSmoothEdges) {
  Renderer r(512);
  MeshData tilted;
  tilted.AddQuad({-2, -1, 0}, {-2, 1, 0}, {-0.2f, 1, 0}, {-0.2f, -1, 0}, Color(1.0f));
  const GpuMesh quad(tilted);
  const Mat4 turn = glm::rotate(Mat4(1.0f), 0.5f, Vec3(0, 0, 1));
  for (int samples : {0, 4}) {
    const RenderTarget drawn(kW, kH, samples);
    FrameSettings f = Frame();
    f.framebuffer = drawn.Framebuffer();
    f.light.direction = Vec3(0, 0, 1);
    r.BeginFrame(f);
    r.Draw(quad, Material{}, turn);
    r.EndFrame();
    drawn.Resolve(target_->Framebuffer());
    const Bitmap resolved = target_->Read(), read = drawn.Read();
    const int full = Brightness(resolved, kW / 4, kH / 2);
    ASSERT_GT(full, 300) << samples << " samples";
    int between = 0, differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int b = Brightness(resolved, x, y);
        between += b > 30 && b < full - 30;
        differing += b != Brightness(read, x, y);
      }
    EXPECT_EQ(differing, 0) << samples << " samples";
    if (samples == 0) EXPECT_EQ(between, 0);
    else EXPECT_GT(between, 20) << "resolved with " << drawn.Samples() << " samples";
  }
}

// Glyphs rasterised while a batch is open are uploaded as the rows they
// took; what was queued before them still shows, and so do they.
TEST_F(RenderGl, TextAddingGlyphsMidBatchKeepsWhatWasQueued) {
  SpriteBatch batch;
  auto whiteIn = [&](const Bitmap& img, int x0, int x1) {
    int white = 0;
    for (int y = kH - 30; y < kH; ++y)
      for (int x = x0; x < x1; ++x) white += img.At(x, y)[0] > 128;
    return white;
  };
  auto draw = [&](TextRenderer& text, bool more) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.Begin(kW, kH, target_->Framebuffer());
    text.Draw(batch, "Hi", Vec2(4, 6), {.size = 16, .color = Color(1.0f)});
    if (more) text.Draw(batch, "WQ", Vec2(50, 6), {.size = 22, .color = Color(1.0f)});
    batch.End();
    return target_->Read();
  };
  TextRenderer alone, together;
  const int hiAlone = whiteIn(draw(alone, false), 0, 45);
  ASSERT_GT(hiAlone, 10);
  const Bitmap both = draw(together, true);
  EXPECT_EQ(whiteIn(both, 0, 45), hiAlone);
  EXPECT_GT(whiteIn(both, 48, kW), 10);
}

// The 3D view drawn multisampled and/or smaller than the window fills the
// whole window once presented: a left-red, right-blue view stays so at the
// window's size, whatever the samples and the scale.
TEST_F(RenderGl, AViewDrawnSmallerOrMultisampledFillsTheWindow) {
  struct Case {
    int samples;
    float scale;
    int width;  // the view as drawn
  };
  ViewTarget view;
  for (const Case& c : {Case{0, 1.0f, kW}, Case{4, 1.0f, kW}, Case{0, 0.5f, kW / 2}, Case{4, 0.5f, kW / 2},
                        Case{0, 0.67f, 64}, Case{0, 0.1f, kW / 4}}) {
    SCOPED_TRACE(std::to_string(c.samples) + " samples at " + std::to_string(c.scale));
    const ViewTarget::View v = view.Begin(kW, kH, c.samples, c.scale);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.width);  // square here
    if (c.samples == 0 && c.scale == 1.0f) {
      EXPECT_EQ(v.framebuffer, 0u) << "drawn straight into the window";
      continue;
    }
    ASSERT_NE(v.framebuffer, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, v.framebuffer);
    glViewport(0, 0, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, v.width / 2, v.height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(v.width / 2, 0, v.width - v.width / 2, v.height);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view.Present(target_->Framebuffer());
    const Bitmap img = target_->Read();
    for (int y : {1, kH / 2, kH - 2}) {
      EXPECT_EQ(img.At(1, y)[0], 255);
      EXPECT_EQ(img.At(kW / 4, y)[2], 0);
      EXPECT_EQ(img.At(3 * kW / 4, y)[2], 255);
      EXPECT_EQ(img.At(kW - 2, y)[0], 0);
    }
  }
}
