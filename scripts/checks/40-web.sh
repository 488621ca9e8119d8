#!/usr/bin/env bash
# The browser build, played in headless chromium: builds the libraries once
# (cached outside the clone, see scripts/web-deps.sh), builds the game into build/web (or
# copies the same build from scripts/build-web-cached.sh's cache), then runs
# web/test/browser-check.mjs, whose report (with the frame times of a running
# level) lands in build/web-test/report.json.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT"
JOBS=$(nproc)
export JOBS

step() {  # step NAME SECONDS COMMAND...: bounded, timed
  local name="$1" limit="$2"; shift 2
  local t0; t0=$(date +%s)
  if ! timeout --kill-after=10 "$limit" "$@"; then
    echo "web check: $name failed or ran over ${limit} s" >&2
    exit 1
  fi
  echo "web check: $name took $(( $(date +%s) - t0 )) s"
}

# A fresh machine builds the libraries once (about 3 minutes on 4 cores here).
step "the libraries (scripts/web-deps.sh)" 1800 scripts/web-deps.sh
step "the game (scripts/build-web-cached.sh)" 1200 scripts/build-web-cached.sh
[ -d web/test/node_modules/puppeteer-core ] || { echo "web check: run scripts/setup.sh (npm ci in web/test)" >&2; exit 1; }
step "the browser test" 300 node web/test/browser-check.mjs --root "$ROOT" --out "$ROOT/build/web-test"
