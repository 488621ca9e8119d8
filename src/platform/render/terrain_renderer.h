#pragma once
// Draws the ground of the TerrainCollider on the same object: the mesh is
// built from the collider's data (triangle for triangle, see BuildTerrain)
// the first time it is drawn and again whenever the collider's grid or
// mesh changes.
//
// Colours come from the terrain colouring in use (see terrain_mesh.h),
// which reads the height and slope bands below: `deepHeight` (gaps),
// `steepNormalY`, `sandHeight` (pond shores) and `hillHeight`.
// The `...Color` fields give the bands' base tones (the game's defaults
// unless the level gives its own: sand dunes, snow fields).

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/render/terrain_mesh.h"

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
  // The bands' base tones: the game's defaults unless the level gives its own.
  Color lowColor = DefaultTerrainColors().low;
  Color lowLightColor = DefaultTerrainColors().lowLight;
  Color highColor = DefaultTerrainColors().high;
  Color hillColor = DefaultTerrainColors().hill;
  Color steepColor = DefaultTerrainColors().steep;
  Color shoreColor = DefaultTerrainColors().shore;
  Color shoreDarkColor = DefaultTerrainColors().shoreDark;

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
