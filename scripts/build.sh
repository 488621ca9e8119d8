#!/usr/bin/env bash
# Configures and builds everything into build/ (a release build).
# --werror turns warnings into errors (./test and CI); without it the
# setting already cached in build/ stands, so ./run after ./test rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
args=(-DCMAKE_BUILD_TYPE=Release)
[ "${1:-}" = "--werror" ] && args+=(-DTRACKLAYER_WERROR=ON)
cmake -S . -B build -G Ninja "${args[@]}" >/dev/null
cmake --build build -j "$(nproc)"
