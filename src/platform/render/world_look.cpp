/*
 * Keeps one shared look, built on first use; setting it shows through references already handed
 * out.
 */
#include "platform/render/world_look.h"

namespace eng {
namespace {

WorldLook& Storage() {
  static WorldLook look;
  return look;
}

}  // namespace

const WorldLook& DefaultLook() { return Storage(); }

void SetDefaultLook(const WorldLook& look) { Storage() = look; }

}  // namespace eng
