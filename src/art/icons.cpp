/*
 * Draws the interface icons from distance functions: each shape helper tells how far a point lies
 * from its edge, negative inside, in a space 2 units high. MakeIcon picks the shapes for an icon
 * and hands them to Paint layer by layer, so a later layer covers an earlier one. Shapes combine
 * by arithmetic: the smaller of two distances joins them, the larger of one and the negated other
 * cuts, and subtracting a number grows a shape. IconSliceBorder relies on the corner sizes
 * MakeIcon uses, so the two must change together.
 */
#include "art/icons.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <span>
#include <vector>

#include "art/palette.h"

namespace art {

using namespace eng;

namespace {

float Circle(Vec2 p, float r) { return glm::length(p) - r; }
// `half` already includes the rounding, so a larger r eats into the corners and does not widen the
// box; r must not exceed the smaller half-size. The first term measures points outside, the
// min/max term points inside.
float RoundBox(Vec2 p, Vec2 half, float r) {
  const Vec2 q = glm::abs(p) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// Clamping h keeps the nearest point on the segment, which makes the round ends. a and b must
// differ, or the division is 0 / 0.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}
// Arc of radius ra and half-thickness rb, symmetric about +X, half-aperture `degrees`.
float Arc(Vec2 p, float degrees, float ra, float rb) {
  const Vec2 sc(std::sin(degrees * kDeg2Rad), std::cos(degrees * kDeg2Rad));
  // Folding y lets one end point, sc * ra, stand for both. Beyond the aperture the distance runs
  // to that point, which rounds the ends.
  Vec2 q(std::fabs(p.y), p.x);
  return ((sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * ra) : std::fabs(glm::length(q) - ra)) - rb;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that a level ray from p crosses, so an odd count means inside and either winding
// works. Needs at least one point, and neighbouring points must differ, since an edge of no length
// divides by zero.
float Polygon(Vec2 p, std::span<const Vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Turns the point clockwise, which turns the shape measured there counter-clockwise: at 90 degrees
// the point (0, 1) becomes (1, 0), so what lay along +X shows along +Y.
Vec2 Rotate(Vec2 p, float degrees) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  return Vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}

// Paints a shape over the image with "over" blending. Icon space spans
// -aspect..aspect across and -1..1 up, y up. The shape is a template
// argument, not a std::function: it is asked once a pixel, and the icons are
// painted while the game starts.
template <class Sdf>
void Paint(Bitmap& img, const Sdf& sdf, const Color& color) {
  const float pixel = 2.0f / static_cast<float>(img.height);
  const float aspect = static_cast<float>(img.width) / static_cast<float>(img.height);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Samples the pixel's centre, with row 0 at the top: in a 64 x 64 image the first sample is
      // (-0.984, 0.984).
      const Vec2 p((static_cast<float>(x) + 0.5f) * pixel - aspect, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
      // The edge ramps over one pixel: distance 0 gives half coverage, half a pixel inside gives
      // full and half a pixel outside none. A shape that returned scaled distances would get
      // blurred or jagged edges.
      const float coverage = math::Clamp01(0.5f - sdf(p) / pixel) * color.w;
      if (coverage <= 0.0f) continue;
      std::uint8_t* px = img.At(x, y);
      const Color dst(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f);
      const float outA = coverage + dst.w * (1.0f - coverage);
      // Stored colour is not multiplied by alpha, so the mix is divided by the new alpha.
      // Half-covered white over a clear pixel gives alpha 0.5 and still pure white, without a dark
      // fringe.
      const Vec3 rgb = (Vec3(color) * coverage + Vec3(dst) * dst.w * (1.0f - coverage)) / std::max(outA, 1e-6f);
      img.Set(x, y, Color(rgb, outA));
    }
  }
}

const Color kWhite(1.0f);

// Each bar runs through the centre and makes two opposite teeth, so four bars 45 degrees apart
// give eight. The hole is cut last because the bars cross it too.
float Gear(Vec2 p) {
  float d = Circle(p, 0.62f);
  for (int k = 0; k < 4; ++k) d = std::min(d, RoundBox(Rotate(p, 22.5f + 45.0f * static_cast<float>(k)), Vec2(0.17f, 0.94f), 0.06f));
  return std::max(d, -Circle(p, 0.27f));
}

float SpeakerBody(Vec2 p) {
  const float box = RoundBox(p - Vec2(-0.6f, 0.0f), Vec2(0.2f, 0.24f), 0.05f);
  static const std::array<Vec2, 4> kCone{Vec2(-0.48f, -0.24f), Vec2(0.02f, -0.64f), Vec2(0.02f, 0.64f), Vec2(-0.48f, 0.24f)};
  const float cone = Polygon(p, kCone) - 0.03f;
  return std::min(box, cone);
}

// Taking the absolute distance turns the solid box into a shell, here 0.12 thick and centred on
// the box's edge.
float Phone(Vec2 p) {
  const float outline = std::fabs(RoundBox(p, Vec2(0.3f, 0.56f), 0.1f)) - 0.06f;
  return std::min(outline, Circle(p - Vec2(0.0f, -0.4f), 0.06f));
}

// The fingers start inside the palm, whose top is at -0.02, so the union shows no seams. The index
// finger tops out at 0.72 + 0.13 = 0.85, which leaves room for MakeIcon's 0.08 outline.
float HandShape(Vec2 p) {
  float d = RoundBox(p - Vec2(0.06f, -0.36f), Vec2(0.36f, 0.34f), 0.16f);
  d = std::min(d, Capsule(p, Vec2(-0.14f, -0.15f), Vec2(-0.14f, 0.72f), 0.13f));  // index finger
  d = std::min(d, Capsule(p, Vec2(0.06f, -0.12f), Vec2(0.06f, 0.1f), 0.12f));
  d = std::min(d, Capsule(p, Vec2(0.24f, -0.15f), Vec2(0.24f, 0.05f), 0.115f));
  d = std::min(d, Capsule(p, Vec2(0.4f, -0.2f), Vec2(0.4f, -0.04f), 0.1f));
  d = std::min(d, Capsule(p, Vec2(-0.28f, -0.42f), Vec2(-0.52f, -0.12f), 0.12f));  // thumb
  return d;
}

float Bolt(Vec2 p) {
  static const std::array<Vec2, 6> kOutline{Vec2(0.22f, 0.95f),   Vec2(-0.52f, -0.02f), Vec2(-0.04f, -0.02f),
                                            Vec2(-0.24f, -0.95f), Vec2(0.52f, 0.1f),    Vec2(0.04f, 0.1f)};
  return Polygon(p, kOutline);
}

// The wagon's parts, bottom to top; the outline is their union grown a little.
float WagonBody(Vec2 p) { return RoundBox(p - Vec2(0.0f, -0.12f), Vec2(0.8f, 0.3f), 0.08f); }
float WagonRim(Vec2 p) { return RoundBox(p - Vec2(0.0f, 0.2f), Vec2(0.88f, 0.07f), 0.04f); }
float WagonWheels(Vec2 p) {
  return std::min(Circle(p - Vec2(-0.46f, -0.5f), 0.21f), Circle(p - Vec2(0.46f, -0.5f), 0.21f));
}
// The boxes differ in size but share a base at 0.26, just under the rim's top at 0.27, so the rim
// painted later hides their lower edge.
float WagonLoad(Vec2 p) {
  return std::min(RoundBox(p - Vec2(-0.32f, 0.5f), Vec2(0.24f, 0.24f), 0.04f),
                  RoundBox(p - Vec2(0.3f, 0.46f), Vec2(0.2f, 0.2f), 0.04f));
}
float Wagon(Vec2 p) { return std::min({WagonBody(p), WagonRim(p), WagonWheels(p), WagonLoad(p)}); }

float RailBars(Vec2 p) {
  return std::min(RoundBox(p - Vec2(-0.42f, 0.0f), Vec2(0.08f, 0.92f), 0.03f),
                  RoundBox(p - Vec2(0.42f, 0.0f), Vec2(0.08f, 0.92f), 0.03f));
}
float Sleepers(Vec2 p) {
  float d = 1e9f;
  for (float y : {-0.68f, -0.23f, 0.23f, 0.68f}) d = std::min(d, RoundBox(p - Vec2(0.0f, y), Vec2(0.74f, 0.11f), 0.04f));
  return d;
}

float FlagCloth(Vec2 p) { return RoundBox(p - Vec2(0.12f, 0.36f), Vec2(0.62f, 0.42f), 0.05f); }
float FlagPole(Vec2 p) { return Capsule(p, Vec2(-0.56f, -0.92f), Vec2(-0.56f, 0.84f), 0.07f); }

float StarShape(Vec2 p) {
  // Its points once, not at every pixel.
  static const std::vector<Vec2> kPoints = [] {
    std::vector<Vec2> v;
    for (int k = 0; k < 10; ++k) {
      const float a = (90.0f + 36.0f * static_cast<float>(k)) * kDeg2Rad;
      const float r = k % 2 ? 0.42f : 0.96f;
      // Even k are the tips, odd k the notches. The shift of 0.06 evens the margins, as the top
      // tip reaches further from the centre than the lower two: 0.90 up against 0.84 down.
      v.emplace_back(r * std::cos(a), r * std::sin(a) - 0.06f);
    }
    return v;
  }();
  return Polygon(p, kPoints);
}

}  // namespace

Bitmap MakeIcon(Icon icon, int size) {
  size = std::max(size, 8);
  // The gauge bar's fourfold width makes Paint's x run from -4 to 4, which its box of half-width
  // 3.97 relies on.
  Bitmap img(icon == Icon::GaugeBar ? size * 4 : size, size);
  switch (icon) {
    case Icon::White:
      std::fill(img.pixels.begin(), img.pixels.end(), 255);
      break;
    case Icon::RoundedRect:
      Paint(img, [](Vec2 p) { return RoundBox(p, Vec2(0.97f), 0.4f); }, kWhite);
      break;
    case Icon::Circle:
      Paint(img, [](Vec2 p) { return Circle(p, 0.97f); }, kWhite);
      break;
    case Icon::Ring:
      Paint(img, [](Vec2 p) { return std::fabs(Circle(p, 0.82f)) - 0.15f; }, kWhite);
      break;
    case Icon::Coin:
      Paint(img, [](Vec2 p) { return Circle(p, 0.97f); }, palette::kGoldDark);
      Paint(img, [](Vec2 p) { return Circle(p, 0.8f); }, palette::kGold);
      Paint(img, [](Vec2 p) { return std::fabs(Circle(p, 0.6f)) - 0.045f; }, palette::kGoldDark);
      Paint(img, [](Vec2 p) { return RoundBox(p, Vec2(0.1f, 0.32f), 0.08f); }, palette::kGoldDark);
      Paint(img, [](Vec2 p) { return Arc(Rotate(p, -135.0f), 28.0f, 0.7f, 0.05f); }, Color(1, 1, 1, 0.75f));
      break;
    case Icon::Hand:
      // The grown shape goes first in the text colour; the plain one on top leaves a dark border
      // 0.08 wide. The upgrade icons and the flag use the same trick.
      Paint(img, [](Vec2 p) { return HandShape(p) - 0.08f; }, palette::kUiText);
      Paint(img, [](Vec2 p) { return HandShape(p); }, kWhite);
      break;
    case Icon::GaugeBar:
      Paint(img, [](Vec2 p) { return RoundBox(p, Vec2(3.97f, 0.97f), 0.96f); }, kWhite);
      break;
    case Icon::Gear:
      Paint(img, Gear, kWhite);
      break;
    case Icon::SpeakerOn:
      Paint(img, [](Vec2 p) {
        float d = SpeakerBody(p);
        d = std::min(d, Arc(p - Vec2(0.05f, 0), 48.0f, 0.36f, 0.07f));
        return std::min(d, Arc(p - Vec2(0.05f, 0), 48.0f, 0.68f, 0.07f));
      }, kWhite);
      break;
    case Icon::SpeakerOff:
      Paint(img, [](Vec2 p) {
        float d = SpeakerBody(p - Vec2(-0.1f, 0));
        d = std::min(d, Capsule(p, Vec2(0.3f, -0.24f), Vec2(0.78f, 0.24f), 0.075f));
        return std::min(d, Capsule(p, Vec2(0.3f, 0.24f), Vec2(0.78f, -0.24f), 0.075f));
      }, kWhite);
      break;
    case Icon::VibrationOn:
      Paint(img, [](Vec2 p) {
        float d = Phone(p);
        for (float r : {0.5f, 0.74f}) {
          d = std::min(d, Arc(p, 30.0f, r, 0.055f));
          // Arc opens towards +X only, so the left-hand waves come from mirroring the point.
          d = std::min(d, Arc(Vec2(-p.x, p.y), 30.0f, r, 0.055f));
        }
        return d;
      }, kWhite);
      break;
    case Icon::VibrationOff:
      Paint(img, [](Vec2 p) {
        // The slash cuts a gap through the phone so it reads at small sizes.
        const float slash = Capsule(p, Vec2(-0.7f, -0.7f), Vec2(0.7f, 0.7f), 0.07f);
        // The cut is the slash grown by 0.1, which leaves a clear band that wide on either side of
        // it.
        const float phone = std::max(Phone(p), -(slash - 0.1f));
        return std::min(phone, slash);
      }, kWhite);
      break;
    case Icon::Speed:
      Paint(img, [](Vec2 p) { return Bolt(p) - 0.07f; }, palette::kUiText);
      Paint(img, Bolt, kWhite);
      break;
    case Icon::Capacity:
      Paint(img, [](Vec2 p) { return Wagon(p) - 0.07f; }, palette::kUiText);
      Paint(img, WagonLoad, palette::kCrate);
      Paint(img, [](Vec2 p) { return std::fabs(WagonLoad(p) + 0.06f) - 0.02f; }, palette::kCrateDark);
      Paint(img, WagonBody, palette::kWagonBlue);
      Paint(img, WagonRim, palette::kWagonBlueDark);
      Paint(img, WagonWheels, palette::kIron);
      Paint(img, [](Vec2 p) { return std::min(Circle(p - Vec2(-0.46f, -0.5f), 0.07f), Circle(p - Vec2(0.46f, -0.5f), 0.07f)); },
            palette::kSteel);
      break;
    case Icon::Rail:
      Paint(img, [](Vec2 p) { return std::min(RailBars(p), Sleepers(p)) - 0.07f; }, palette::kUiText);
      Paint(img, Sleepers, palette::kWood);
      Paint(img, RailBars, palette::kSteel);
      break;
    case Icon::Flag:
      Paint(img, [](Vec2 p) { return std::min(FlagCloth(p), FlagPole(p)) - 0.08f; }, palette::kUiText);
      Paint(img, FlagPole, palette::kSteel);
      Paint(img, FlagCloth, kWhite);
      Paint(img, [](Vec2 p) {
        // Black squares of a 4 x 3 chequer inside the cloth.
        const Vec2 q = (p - Vec2(-0.5f, -0.06f)) / Vec2(0.31f, 0.28f);
        const int cx = static_cast<int>(std::floor(q.x)), cy = static_cast<int>(std::floor(q.y));
        const bool dark = ((cx + cy) & 1) == 0;
        // A distance of 1 is far enough outside to paint nothing even at the smallest size, where
        // a pixel is 0.25.
        return dark ? FlagCloth(p) : 1.0f;
      }, palette::kUiText);
      break;
    case Icon::Star:
      Paint(img, StarShape, kWhite);
      break;
  }
  return img;
}

int IconSliceBorder(Icon icon, int size) {
  switch (icon) {
    // The corner takes 0.2 of the height (radius 0.4 of 2 units) plus a margin of 0.015, so a
    // quarter holds it whole: at 64 pixels, 16 against 13.8.
    case Icon::RoundedRect: return static_cast<int>(std::ceil(0.25f * static_cast<float>(size)));
    case Icon::GaugeBar: return size / 2;
    default: return 0;
  }
}

}  // namespace art
