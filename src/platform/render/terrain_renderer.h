#pragma once
// Draws the ground of the TerrainCollider on the same object: the mesh is
// built from the collider's data (triangle for triangle, see BuildTerrain)
// the first time it is drawn and again whenever the collider's grid or
// mesh changes.
//
// Colours come from height and slope: faces below `deepHeight` dark rock
// (gaps), faces steeper than `steepNormalY` rock, faces below `sandHeight`
// sand (pond shores), faces above `hillHeight` dark hill grass, the rest
// grass brightening toward low ground. The `...Color` fields recolour the
// bands for other looks (sand dunes, snow fields).

#include "platform/core/component.h"
#include "platform/data/registry.h"
#include "platform/render/mesh_builder.h"

namespace eng {

class TerrainCollider;

class TerrainRenderer : public Component {
public:
  float sandHeight = -0.15f;
  float hillHeight = 3.0f;
  float steepNormalY = 0.72f;
  float deepHeight = -2.0f;
  bool castShadow = false;  // low hills cast little; the software rasteriser pays per face
  bool receiveShadow = true;
  // The bands' colours: the meadow's unless the level gives its own.
  Color lowColor = palette::kGrass;
  Color lowLightColor = palette::kGrassLight;
  Color highColor = palette::kGrassDark;
  Color hillColor = palette::kHill;
  Color steepColor = palette::kRock;
  Color shoreColor = palette::kSand;
  Color shoreDarkColor = palette::kSandDark;

  static void Reflect(TypeBuilder<TerrainRenderer>& t);

  TerrainStyle Style() const {
    return TerrainStyle{sandHeight, hillHeight, steepNormalY, deepHeight,
                        TerrainColors{lowColor, lowLightColor, highColor, hillColor, steepColor, shoreColor, shoreDarkColor}};
  }
  // The collider on this object, or null.
  TerrainCollider* Collider() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
