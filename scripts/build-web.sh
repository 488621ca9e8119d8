#!/usr/bin/env bash
# Builds the game for the browser into build/web/: tracklayer.html, its .js,
# the .wasm and the packed assets (.data). The libraries come from
# scripts/web-deps.sh, which this runs first (quick once they are built).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${TRACKLAYER_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/web-deps}"
OUT="$ROOT/build/web"
"$ROOT/scripts/web-deps.sh"
# Debian's emscripten runs its JavaScript optimiser on node with Debian's own
# modules (node-acorn); a node from elsewhere does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Through ccache where it is installed, as the desktop build (cmake/ccache.cmake):
# a new clone then takes the game's objects from the cache.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="env;CCACHE_BASEDIR=$ROOT;CCACHE_COMPILERTYPE=clang;$(command -v ccache)")
fi
emcmake cmake -S "$ROOT/web" -B "$ROOT/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTL_WEB_DEPS="$DEPS/prefix" "${launcher[@]}" >/dev/null
cmake --build "$ROOT/build/web-build" -j "${JOBS:-$(nproc)}"
mkdir -p "$OUT"
for f in tracklayer.html tracklayer.js tracklayer.wasm tracklayer.data; do
  cp "$ROOT/build/web-build/$f" "$OUT/$f.part" && mv "$OUT/$f.part" "$OUT/$f"
done
# The page is reached as / too.
cp "$OUT/tracklayer.html" "$OUT/index.html"
echo "build-web: $OUT ($(du -sh "$OUT" | cut -f1))"
