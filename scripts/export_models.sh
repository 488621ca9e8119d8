#!/usr/bin/env bash
# Writes the shipped glTF models under assets/models/ from the game's
# procedural builders (tracklayer export-model), so they match the code.
# Usage: scripts/export_models.sh [TRACKLAYER_BINARY]   (default build/tracklayer)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/tracklayer}"
mkdir -p assets/models
for mesh in station; do
  "$bin" export-model --mesh "$mesh" --out "assets/models/$mesh.glb"
  echo "assets/models/$mesh.glb"
done
