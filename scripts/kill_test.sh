#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it writes the store,
# COUNT times (default 100):   scripts/kill_test.sh [COUNT]
# Each round plays a level headless with the bot (`sim --prefs`, earning
# coins), plays a few levels buying upgrades before each (`sim --shop`), or
# writes a key (`prefs set`), and kills it after a random delay; the shop
# rounds are also killed from inside, at a random one of SQLite's writes (a
# preloaded stand-in for pwrite that raises SIGKILL by chance), so kills land
# in the middle of the writes a purchase makes as often as between them. After every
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
# The upgrade tables the scene prices its grades by, for the store's worth.
UPGRADE_TABLES=$(python3 -c 'import json; d=json.load(open("assets/scenes/main.json"));
fields = {"upgradeData_Speed": "SpeedGrade", "upgradeData_Carriage": "CapacityGrade", "upgradeData_RailCount": "PreRailCountGrade"}
def walk(o):
  for c in o.get("components", []):
    if c["type"] == "UpgradeManager": return {key: "assets/" + c[f]["asset"] for f, key in fields.items()}
  for ch in o.get("children", []):
    t = walk(ch)
    if t: return t
print(json.dumps(next(t for t in map(walk, d["objects"]) if t)))')
export UPGRADE_TABLES

WORK=$(mktemp -d /tmp/tracklayer-kill.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# SIGKILL at a random write: each of SQLite's writes dies with the chance
# in KILL_WRITE_CHANCE.
cat >"$WORK/kill_at_write.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
static ssize_t (*real_pwrite64)(int, const void*, size_t, off_t);
static double chance = -1;
static unsigned seed;
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  if (!real_pwrite64) real_pwrite64 = (ssize_t (*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
  if (chance < 0) {
    const char* text = getenv("KILL_WRITE_CHANCE");
    chance = text ? atof(text) : 0;
    seed = (unsigned)getpid() ^ (unsigned)time(NULL);
  }
  if (chance > 0 && rand_r(&seed) / (RAND_MAX + 1.0) < chance) raise(SIGKILL);
  return real_pwrite64(fd, buf, n, at);
}
C
cc -shared -fPIC -O2 -o "$WORK/kill_at_write.so" "$WORK/kill_at_write.c" -ldl
STORE=$WORK/prefs.sqlite3
EXPECT=$WORK/expected.txt   # KEY VALUE lines a finished `prefs set` wrote
: >"$EXPECT"
# Coins to spend from the first shop round on.
"$BIN" prefs --prefs "$STORE" set Data string '{"player":{"TurnSpeed":1.5,"Speed":4,"Money":20000}}' >/dev/null
floor=20000                 # the store's worth after the round before
reported=-1                 # the balance a finished `sim` reported, or -1
kills=0 finished=0

check() {
  if floor=$(python3 - "$STORE" "$EXPECT" "$floor" "$reported" <<'PY'
import json, os, sqlite3, sys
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
for key, table in json.loads(os.environ["UPGRADE_TABLES"]).items():
    rows_of = next(iter(json.load(open(table)).values()))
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

# Before a shop round: every grade back to 1 and its price back to the
# balance, so that each shop round has purchases to make (the worth stays).
refund() {
  python3 - "$STORE" <<'PY'
import json, os, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = dict(db.execute("SELECT key, value FROM prefs"))
data = json.loads(rows["Data"])
for key, table in json.loads(os.environ["UPGRADE_TABLES"]).items():
    rows_of = next(iter(json.load(open(table)).values()))
    grade = max(1, min(int(rows.get(key, 1)), len(rows_of)))
    data["player"]["Money"] += sum(r["NeedMoney"] for r in rows_of[:grade - 1])
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 'int', 1)", (key,))
db.execute("UPDATE prefs SET value = ? WHERE key = 'Data'", (json.dumps(data, separators=(",", ":")),))
db.commit()
PY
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
    refund
    # In a subshell of its own, so that the shell's note of the kill goes nowhere.
    (
      LD_PRELOAD="$WORK/kill_at_write.so" KILL_WRITE_CHANCE=0.03 \
        "$BIN" sim --prefs "$STORE" --bot --levels 3 --shop --frames 30000 --report "$out"
      code=$?
      exit $code
    ) 2>/dev/null &
    kind=shop
  else
    value=$RANDOM
    "$BIN" prefs --prefs "$STORE" set "key$((i % 7))" int "$value" 2>/dev/null &
    kind=set
  fi
  pid=$!
  # A shop round dies at one of its writes: a timer would mostly cut it
  # before its first purchase.
  if [ "$kind" != shop ]; then
    sleep "0.$(printf '%03d' $((RANDOM % 150)))"
    if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
  fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$kind" = shop ] && [ "$status" -eq 137 ]; then kills=$((kills + 1)); fi
  if [ "$status" -eq 0 ]; then
    finished=$((finished + 1))
    if [ "$kind" != set ]; then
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
