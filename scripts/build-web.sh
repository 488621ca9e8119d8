#!/usr/bin/env bash
# Builds the game for the browser into build/web/: tracklayer.html, its .js,
# the .wasm and the packed assets (.data), and around them the installable
# app (manifest, icons, service worker) with compressed copies of each file
# (scripts/pack-web.py). The libraries come from scripts/web-deps.sh, which
# this runs first (quick once they are built).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${TRACKLAYER_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/web-deps}"
OUT="$ROOT/build/web"
"$ROOT/scripts/web-deps.sh"
# Debian's emscripten runs its JavaScript optimiser on node with Debian's own
# modules (node-acorn); a node from elsewhere does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Each compile runs clang without emcc's own start (scripts/web-emcc-direct.sh),
# through ccache where it is installed, as the desktop build (cmake/ccache.cmake):
# a new clone then takes the game's objects from the cache. The sources built
# on the precompiled header (web/CMakeLists.txt) are cached when ccache may
# ignore its time stamps.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$ROOT/scripts/web-emcc-direct.sh")
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="env;CCACHE_BASEDIR=$ROOT;CCACHE_COMPILERTYPE=clang;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;TL_EMCC_CCACHE=$(command -v ccache);$ROOT/scripts/web-emcc-direct.sh")
fi
# What is packed: compact level files (all but the first apart, in
# later.pack, with the sound clips), fonts cut to the game's characters.
STAGE="$ROOT/build/web-stage"
python3 "$ROOT/scripts/pack-web.py" stage --assets "$ROOT/assets" --fonts /usr/share/fonts/truetype/dejavu --out "$STAGE"
# Without a precompiled header by default: it names this clone's paths, so a
# fresh clone of a changed tree would take none of the game's objects from
# ccache, and each source compiled alone is the build that catches a
# forgotten standard include. TRACKLAYER_WEB_PCH=ON builds from nothing with
# a third less CPU.
emcmake cmake -S "$ROOT/web" -B "$ROOT/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTL_WEB_DEPS="$DEPS/prefix" -DTL_WEB_STAGE="$STAGE" -DTL_WEB_PCH="${TRACKLAYER_WEB_PCH:-OFF}" \
  "${launcher[@]}" >/dev/null
cmake --build "$ROOT/build/web-build" -j "${JOBS:-$(nproc)}"
mkdir -p "$OUT"
# A changed file loses its compressed copies first: none of an older build
# may be sent beside it. Unchanged files keep theirs (Brotli takes a while).
publish() {  # publish SOURCE NAME
  cmp -s "$1" "$OUT/$2" && return 0
  rm -f "$OUT/$2.br" "$OUT/$2.gz"
  cp "$1" "$OUT/$2.part" && mv "$OUT/$2.part" "$OUT/$2"
}
for f in tracklayer.html tracklayer.js tracklayer.wasm tracklayer.data; do
  publish "$ROOT/build/web-build/$f" "$f"
done
# The levels and sounds the first picture does not wait for (the page fetches them).
publish "$STAGE/later.pack" tracklayer-later.pack
rm -f "$OUT"/tracklayer-levels.pack*  # its older name (levels only)
# The page is reached as / too.
publish "$OUT/tracklayer.html" index.html
python3 "$ROOT/scripts/pack-web.py" finish --web "$OUT" --icon "$ROOT/packaging/tracklayer.svg"
echo "build-web: $OUT ($(du -sh "$OUT" | cut -f1))"
