#!/usr/bin/env bash
# The layers are build targets: the engine cannot include the game. On a
# scratch copy of the tree, one engine object builds as it stands and no
# longer builds once it includes a game header. Configures without tests or
# benchmarks and compiles one file each time, so it takes seconds.
# Inside the layers the folders keep the floor order of
# scripts/include_graph.py: no include runs up a floor and no folders include
# each other round in a cycle. The graph check passes on the tree and fails
# on scratch copies given one such include each.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r CMakeLists.txt cmake src packaging "$scratch/"

if ! python3 scripts/include_graph.py --check src; then
  echo "layers: an include runs up the floors or folders form a cycle (above)" >&2
  exit 1
fi
# Each case: the file that gains the include(s), what it includes, and what
# the graph must then report.
graph_case() {
  local copy="$scratch/graph-$1" expect=$2
  shift 2
  cp -r src "$copy"
  while [ $# -gt 0 ]; do
    echo "#include \"$2\"" >>"$copy/$1"
    shift 2
  done
  if python3 scripts/include_graph.py --check "$copy" >"$copy.log"; then
    cat "$copy.log"
    echo "layers: the include graph passed a tree with $expect" >&2
    exit 1
  fi
  if ! grep -q "$expect" "$copy.log"; then
    cat "$copy.log"
    echo "layers: the include graph failed, but did not report $expect" >&2
    exit 1
  fi
  rm -rf "$copy" "$copy.log"
}
graph_case up "up: player/roll.cpp -> session/game_manager.h" player/roll.cpp session/game_manager.h
graph_case up-engine "up: platform/core/log.cpp -> foundation/game_state.h" platform/core/log.cpp foundation/game_state.h
graph_case cycle "cycle: cargo <-> player" player/roll.cpp cargo/carriage.h cargo/station.cpp player/roll.h
echo "layers: the folders keep their floors, with no cycle"
object=CMakeFiles/tl_engine.dir/src/platform/core/log.cpp.o

timeout 300 cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRACKLAYER_TESTS=OFF -DTRACKLAYER_BENCH=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
if ! timeout 300 ninja -C "$scratch/build" "$object" >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  echo "layers: the untouched engine file does not build" >&2
  exit 1
fi

echo '#include "session/game_manager.h"' >>"$scratch/src/platform/core/log.cpp"
if timeout 300 ninja -C "$scratch/build" "$object" >"$scratch/build.log" 2>&1; then
  echo "layers: an engine file including a game header still builds" >&2
  exit 1
fi
if ! grep -q "session/game_manager.h" "$scratch/build.log"; then
  cat "$scratch/build.log"
  echo "layers: the engine file failed, but not on the game header" >&2
  exit 1
fi
echo "layers: the engine builds alone and cannot include the game"
