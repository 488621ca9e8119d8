#pragma once
// Invisible walls along a marker path, for level authors. The direct
// children of `PathParent`, in order, are the path points; CreateFenceWall
// builds one box collider on the "Wall" layer along each segment between
// consecutive points (and from the last back to the first with `IsClose`),
// under a holder child named "FenceWall" that it replaces on every build.
// Fewer than three points make no segments at all.
//
// Walls are built by `tracklayer tools fence LEVEL.json` (written into the
// file as ordinary objects), by `tools run-command OBJECT FenceWall
// CreateFenceWall`, or when the template is instantiated with
// `buildOnLoad`. With `IsGizmos` the path is outlined while gizmos are on.
//
//   { "type": "FenceWall", "PathParent": {"ref": "Level/Walls/Path"}, "IsClose": true,
//     "Size": [1, 5], "BareSize": 0.8, "buildOnLoad": true }

#include <functional>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/transform.h"
#include "platform/render/gizmos.h"

class FenceWall : public eng::Component, public eng::GizmoDrawer {
public:
  eng::Vec2 Size{1.0f, 10.0f};  // x: thickness, y: height
  float BareSize = 0.5f;        // added to every wall's length so neighbours overlap at the corners
  eng::Ref<eng::Transform> PathParent;
  bool IsClose = false;
  bool IsGizmos = false;
  // Build the walls before the object's first frame (level templates that
  // ship only their path).
  bool buildOnLoad = false;

  static void Reflect(eng::TypeBuilder<FenceWall>& t);

  // Rebuilds every wall from the current path; without PathParent does nothing.
  void CreateFenceWall();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDrawGizmos(eng::Gizmos& gizmos) override;

private:
  using SegmentVisitor = std::function<void(eng::Transform& from, eng::Transform& to)>;
  void TraversePath(const SegmentVisitor& callback) const;
  void CreateWall(eng::Transform& pos1, eng::Transform& pos2, const std::function<void(eng::GameObject&)>& onCreate);
};
