#!/usr/bin/env bash
# Writes the benchmarks' assets into OUT: a copy of assets/ with a generated
# 10 km level added (scripts/make_levels.py --long). Generating the level takes
# half a minute or more, so the result is kept per content (the assets, the
# generator, python's version) under ~/.cache/tracklayer/long-assets/, where
# every build and clone of the same sources finds it; entries unused for 30
# days are dropped.   scripts/long-assets.sh OUT
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT=$1
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/long-assets"
key=$( { cd "$ROOT" && find assets -type f -print0 | sort -z | xargs -0 sha256sum
         sha256sum scripts/make_levels.py; python3 --version; } | sha256sum | cut -c1-16)
entry="$CACHE/$key"
mkdir -p "$CACHE"
find "$CACHE" -mindepth 1 -maxdepth 1 -type d -mtime +30 -exec rm -rf {} + 2>/dev/null || true
if [ ! -f "$entry/levels/level_long.json" ]; then
  part=$(mktemp -d "$entry.XXXXXX")
  python3 "$ROOT/scripts/make_levels.py" --long 10000 --out "$part/assets"
  # Another build may have made the same entry meanwhile: the first one stays.
  mv -T "$part/assets" "$entry" 2>/dev/null || true
  rm -rf "$part"
fi
touch "$entry"
rm -rf "$OUT.part"
cp -r "$entry" "$OUT.part"
rm -rf "$OUT"
mv "$OUT.part" "$OUT"
