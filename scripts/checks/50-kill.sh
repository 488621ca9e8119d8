#!/usr/bin/env bash
# SIGKILL at random moments of the game writing its store, 100 times.
set -euo pipefail
cd "$(dirname "$0")/../.."
timeout 600 scripts/kill_test.sh 100
