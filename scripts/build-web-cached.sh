#!/usr/bin/env bash
# scripts/build-web.sh through a cache of its output, kept outside the clone
# as ccache keeps objects: even with every object from ccache, the link, the
# WebAssembly optimiser, the icons and the Brotli copies take about a minute,
# and a second clone of the same tree would make the very same files again.
#
# The key is a hash of everything the build reads: every file under src/,
# assets/, cmake/, packaging/ and web/ (but its test), the scripts of the
# browser build (scripts/*web*), the libraries of scripts/web-deps.sh, the
# fonts it packs, the installed packages with their versions, the tools it
# runs, the emscripten settings of the environment and TRACKLAYER_WEB_PCH. A
# hit copies that build into build/web; a miss builds and files the result
# under the key.
# The newest few builds are kept. TRACKLAYER_WEB_CACHE=off always builds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build/web"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/web-build"
DEPS="${TRACKLAYER_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/web-deps}"
KEEP=4

if [ "${TRACKLAYER_WEB_CACHE:-on}" = off ]; then
  exec "$ROOT/scripts/build-web.sh"
fi
# The libraries first: they are part of the key.
"$ROOT/scripts/web-deps.sh"

inputs() {
  echo "web build cache 1"
  (cd "$ROOT" && find src assets cmake packaging web scripts -type f -not -path 'web/test/*' \
     \( -not -path 'scripts/*' -o -name '*web*' \) -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  (cd "$DEPS/prefix" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  sha256sum /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 2>&1
  dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' 2>/dev/null | LC_ALL=C sort
  local tool path
  for tool in emcc em++ emcmake cmake ninja node python3 pyftsubset rsvg-convert brotli ccache; do
    path=$(command -v "$tool" || echo "no $tool")
    echo "$tool $path"
    [ -f "$path" ] && sha256sum "$(readlink -f "$path")"
  done
  env | grep -E '^(EM_|EMCC_|EMSDK|EMSCRIPTEN|NODE_PATH=|PYTHONPATH=|TRACKLAYER_WEB_PCH=)' | LC_ALL=C sort || true
  [ -n "${EM_CONFIG:-}" ] && [ -f "$EM_CONFIG" ] && sha256sum "$EM_CONFIG"
  [ -f "$HOME/.emscripten" ] && sha256sum "$HOME/.emscripten"
  return 0
}
key=$(inputs | sha256sum | cut -c1-24)
entry="$CACHE/$key"

if [ -f "$entry/web/index.html" ]; then
  rm -rf "$OUT.part"
  mkdir -p "$(dirname "$OUT")"
  cp -a "$entry/web" "$OUT.part"
  rm -rf "$OUT"
  mv "$OUT.part" "$OUT"
  touch "$entry"
  echo "build-web: $OUT from the cache ($entry)"
  exit 0
fi

"$ROOT/scripts/build-web.sh"
# Written aside and moved in whole, so another clone never copies half a build.
mkdir -p "$CACHE"
part=$(mktemp -d "$CACHE/.part.XXXXXX")
if cp -a "$OUT" "$part/web" && mv -T "$part" "$entry" 2>/dev/null; then
  echo "build-web: filed in the cache ($entry)"
else
  rm -rf "$part"
fi
# The newest builds stay; the others go.
find "$CACHE" -mindepth 1 -maxdepth 1 -type d -not -name '.*' -printf '%T@ %p\n' | sort -rn |
  tail -n +$((KEEP + 1)) | cut -d' ' -f2- | while IFS= read -r old; do rm -rf "$old"; done
