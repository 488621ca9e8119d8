#!/usr/bin/env bash
# The layers are build targets: the engine cannot include the game. On a
# scratch copy of the tree, one engine object builds as it stands and no
# longer builds once it includes a game header. Configures without tests or
# benchmarks and compiles one file each time, so it takes seconds.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r CMakeLists.txt cmake src packaging "$scratch/"
object=CMakeFiles/tl_engine.dir/src/platform/core/log.cpp.o

timeout 300 cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRACKLAYER_TESTS=OFF -DTRACKLAYER_BENCH=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
if ! timeout 300 ninja -C "$scratch/build" "$object" >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  echo "layers: the untouched engine file does not build" >&2
  exit 1
fi

echo '#include "session/game_state.h"' >>"$scratch/src/platform/core/log.cpp"
if timeout 300 ninja -C "$scratch/build" "$object" >"$scratch/build.log" 2>&1; then
  echo "layers: an engine file including a game header still builds" >&2
  exit 1
fi
if ! grep -q "session/game_state.h" "$scratch/build.log"; then
  cat "$scratch/build.log"
  echo "layers: the engine file failed, but not on the game header" >&2
  exit 1
fi
echo "layers: the engine builds alone and cannot include the game"
