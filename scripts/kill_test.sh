#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it writes the store,
# COUNT times (default 100):   scripts/kill_test.sh [COUNT]
# Each round either plays a level headless with the bot (`sim --prefs`,
# earning coins) or writes a key (`prefs set`), and kills it after a random
# delay. After every kill the store must open, pass PRAGMA integrity_check,
# hold every key a finished `prefs set` wrote, and hold a balance no lower
# than the last one a finished `sim` reported (the bot buys nothing, so the
# balance only grows).
set -euo pipefail
cd "$(dirname "$0")/.."

COUNT=${1:-100}
[[ $COUNT =~ ^[0-9]+$ ]] || { echo "usage: scripts/kill_test.sh [COUNT]" >&2; exit 2; }
BIN=${TRACKLAYER_BIN:-build/tracklayer}
[ -x "$BIN" ] || scripts/build.sh >/dev/null
LEVELS=$(python3 -c 'import json; d=json.load(open("assets/scenes/main.json"));
def walk(o):
  for c in o.get("components", []):
    if c["type"] == "LevelManager": return len(c["levels"])
  for ch in o.get("children", []):
    n = walk(ch)
    if n: return n
print(max(walk(o) or 0 for o in d["objects"]))')

WORK=$(mktemp -d /tmp/tracklayer-kill.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
STORE=$WORK/prefs.sqlite3
EXPECT=$WORK/expected.txt   # KEY VALUE lines a finished `prefs set` wrote
: >"$EXPECT"
floor=0                     # the balance a finished `sim` last reported
kills=0 finished=0

check() {
  if python3 - "$STORE" "$EXPECT" "$floor" <<'PY'
import json, sqlite3, sys
store, expect, floor = sys.argv[1], sys.argv[2], int(sys.argv[3])
db = sqlite3.connect(store)
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
if ok != "ok": sys.exit("integrity_check: " + ok)
# A store killed while it was first created is an empty database, which the
# game sets up on its next start.
tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
if tables and "prefs" not in tables: sys.exit("store has tables but no prefs table: " + str(tables))
rows = dict(db.execute("SELECT key, value FROM prefs")) if tables else {}
for line in open(expect):
    key, value = line.split()
    if str(rows.get(key)) != value: sys.exit(f"{key}: expected {value}, found {rows.get(key)}")
money = json.loads(rows["Data"])["player"]["Money"] if "Data" in rows else 0
if money < floor: sys.exit(f"balance {money} below the reported {floor}")
PY
  then
    "$BIN" prefs --prefs "$STORE" dump >/dev/null
  else
    return 1
  fi
}

for ((i = 1; i <= COUNT; i++)); do
  out=$WORK/out.json
  if ((RANDOM % 3)); then
    level=$((RANDOM % LEVELS + 1))
    "$BIN" sim --prefs "$STORE" --bot --level "$level" --until Completed --frames 30000 --report "$out" 2>/dev/null &
    kind=sim
  else
    value=$RANDOM
    "$BIN" prefs --prefs "$STORE" set "key$((i % 7))" int "$value" 2>/dev/null &
    kind=set
  fi
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 150)))"
  if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$status" -eq 0 ]; then
    finished=$((finished + 1))
    if [ "$kind" = sim ]; then
      floor=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["money"])' "$out")
    else
      grep -v "^key$((i % 7)) " "$EXPECT" >"$EXPECT.new" || true
      echo "key$((i % 7)) $value" >>"$EXPECT.new"
      mv "$EXPECT.new" "$EXPECT"
    fi
  elif [ "$status" -eq 137 ] && [ "$kind" = set ]; then
    # Killed before it reported: either value may be there now.
    grep -v "^key$((i % 7)) " "$EXPECT" >"$EXPECT.new" || true
    mv "$EXPECT.new" "$EXPECT"
  elif [ "$status" -ne 137 ]; then
    echo "round $i: $kind exited with $status" >&2
    exit 1
  fi
  check || { echo "round $i: the store after a kill of $kind is wrong" >&2; exit 1; }
done
echo "kill test: $COUNT rounds, $kills killed mid-run, $finished finished; the store held every reported value"
