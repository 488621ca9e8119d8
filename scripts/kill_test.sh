#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it writes the store,
# COUNT times (default 100):   scripts/kill_test.sh [COUNT]
# Each round plays a level headless with the bot (`sim --prefs`, earning
# coins), plays a few levels buying upgrades before each (`sim --shop`), or
# writes a key (`prefs set`), and kills it after a random delay. After every
# kill the store must open, pass PRAGMA integrity_check, and hold every key a
# finished `prefs set` wrote; its worth (the balance plus the prices of the
# grades owned) must be no lower than after the round before (coins are only
# earned, or turned into grades at their price, so a purchase cut in half
# shows), and a finished `sim` must have saved the balance it reported.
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
floor=0                     # the store's worth after the round before
reported=-1                 # the balance a finished `sim` reported, or -1
kills=0 finished=0

check() {
  if floor=$(python3 - "$STORE" "$EXPECT" "$floor" "$reported" <<'PY'
import json, sqlite3, sys
store, expect, floor, reported = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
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
if reported >= 0 and money != reported: sys.exit(f"balance {money}, the finished run reported {reported}")
# Grade g was bought for the prices of grades 1 .. g-1 of its table.
worth = money
for key, table in (("SpeedGrade", "speed"), ("CapacityGrade", "capacity"), ("PreRailCountGrade", "rail_count")):
    rows_of = next(iter(json.load(open(f"assets/upgrades/{table}.json")).values()))
    grade = max(1, min(int(rows.get(key, 1)), len(rows_of)))
    worth += sum(r["NeedMoney"] for r in rows_of[:grade - 1])
if worth < floor: sys.exit(f"worth {worth} (balance {money}) below {floor} before the round")
print(worth)
PY
  ); then
    "$BIN" prefs --prefs "$STORE" dump >/dev/null
  else
    return 1
  fi
}

for ((i = 1; i <= COUNT; i++)); do
  out=$WORK/out.json
  reported=-1
  dice=$((RANDOM % 3))
  if ((dice == 0)); then
    level=$((RANDOM % LEVELS + 1))
    "$BIN" sim --prefs "$STORE" --bot --level "$level" --until Completed --frames 30000 --report "$out" 2>/dev/null &
    kind=sim
  elif ((dice == 1)); then
    "$BIN" sim --prefs "$STORE" --bot --levels 3 --shop --frames 30000 --report "$out" 2>/dev/null &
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
      reported=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["money"])' "$out")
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
