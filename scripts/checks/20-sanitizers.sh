#!/usr/bin/env bash
# The clang Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan, at -O1): the whole CTest suite, in which the bot plays every
# shipped level to its end (ShippedLevels) and the command line's sim, prefs
# and play run as processes. Any sanitizer report fails the check; the only
# suppressions are named leaks inside system libraries
# (scripts/sanitizers/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/../.."

. scripts/sanitizers/asan.sh
jobs=$(nproc)
asan_build "$jobs"
asan_env
asan_ctest "$jobs" 3000
echo "sanitizers: the suite, no report"
