#!/usr/bin/env bash
# Soak: the bot plays 300 levels in one process, shopping between them as
# in a career (so it gets through the list and on to the drawn templates).
# Fails on any error, on a run that did not finish, or when resident memory
# after the 300th level is more than 10% above what it was after the 10th:
# a long session must not grow.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${TRACKLAYER:-build/tracklayer}
REPORT=build/soak-report.json
LEVELS=${SOAK_LEVELS:-300}

start=$(date +%s)
timeout 600 "$BIN" sim --bot --career "$LEVELS" --report "$REPORT"
python3 - "$REPORT" "$LEVELS" <<'PY'
import json, sys
report, wanted = json.load(open(sys.argv[1])), int(sys.argv[2])
runs = report["levels"]
problems = []
if len(runs) != wanted:
    problems.append("%d runs recorded, %d wanted" % (len(runs), wanted))
for n, run in enumerate(runs, 1):
    if not run["finished"]:
        problems.append("run %d (level %d, %s) ended %s" % (n, run["level"], run["template"], run["state"]))
if report.get("errors"):
    problems.append("errors: %s" % report["errors"])
if len(runs) >= 10:
    early, late = runs[9]["rssKb"], runs[-1]["rssKb"]
    print("soak: resident memory %d kB after run 10, %d kB after run %d" % (early, late, len(runs)))
    if late > early * 1.10:
        problems.append("resident memory grew from %d kB to %d kB (more than 10%%)" % (early, late))
for p in problems:
    print("soak: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "soak: $LEVELS levels in $(( $(date +%s) - start )) s"
