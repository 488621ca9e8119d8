#pragma once
// Procedural primitives and the small helpers mesh builders share. Shapes
// are built with the engine's axes (+X right, +Y up, +Z forward), coloured
// per vertex so one white material draws them all, flat shaded unless asked.

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace eng {

// Axis-aligned box of `size` centred on `center`. Drops the bottom face when
// asked: things that sit on the ground never show it.
void AddBox(MeshData& mesh, const Vec3& center, const Vec3& size, const Color& color, bool withBottom = true);
// A unit box (-0.5..0.5) placed by `transform`.
void AddBox(MeshData& mesh, const Mat4& transform, const Color& color);
MeshData BuildBox(const Vec3& size, const Color& color);

// Icosahedron subdivided `subdivisions` times (0: 20 faces, 1: 80, 2: 320).
MeshData BuildIcosphere(float radius, int subdivisions, const Color& color, bool flat = true);

// Cylinder around the Y axis from y = -height/2 to +height/2 with caps;
// `segments` sides. Smooth sides share normals around, caps stay flat.
MeshData BuildCylinder(float radius, float height, int segments, const Color& color, bool flat = true);

// A prism roof: ridge along X at `size.y`, base of size.x by size.z at y = 0.
MeshData BuildPrismRoof(const Vec3& size, const Color& color);

// A square of 1 x 1 centred on the origin at y = 0, facing up.
MeshData BuildPlane(const Color& color);

// Faces turned so their normal points away from `inside`: convex pieces can
// be listed in any winding.
void AddTriangleOutward(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& inside, const Color& color);
void AddQuadOutward(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside, const Color& color);

// A colour darkened (factor < 1) or lightened, alpha kept.
inline Color Shade(const Color& c, float factor) { return Color(Vec3(c) * factor, c.w); }

// Small integer hash to 0..1, for repeatable facet colour jitter.
float Hash01(int a, int b, int c = 0);

}  // namespace eng
