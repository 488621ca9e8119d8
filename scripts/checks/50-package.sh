#!/usr/bin/env bash
# Makes the Debian package from ./test's release build in build/, unpacks it
# into a temporary root (nothing on the machine changes), checks what it
# depends on, and plays the bot from the unpacked game, away from the
# checkout: the installed game must find its own assets.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/CPackConfig.cmake ] || { echo "50-package: build/ is not configured (run scripts/build.sh)" >&2; exit 1; }

out=build/package
rm -rf "$out"
mkdir -p "$out"
timeout 300 cpack --config build/CPackConfig.cmake -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tracklayer usr/share/tracklayer/scenes/main.json usr/share/tracklayer/models/station.glb \
         usr/share/applications/tracklayer.desktop usr/share/icons/hicolor/scalable/apps/tracklayer.svg; do
  [ -e "$root/$f" ] || { echo "50-package: $deb lacks /$f" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet libtinygltf libepoxy0 libsqlite3-0 fonts-dejavu-core libgl1; do
  grep -q "$dep" <<<"$depends" || { echo "50-package: Depends lacks $dep: $depends" >&2; exit 1; }
done

play() {
  (cd "$root" && HOME="$root/home" XDG_DATA_HOME="$root/home/data" SDL_AUDIODRIVER=dummy \
     timeout 120 "$root/usr/bin/tracklayer" sim --bot --until Finish --report "$root/report.json")
}
play >/dev/null
grep -q '"state": "Finish"' "$root/report.json" || { echo "50-package: the bot did not finish" >&2; exit 1; }
# And it is the unpacked assets it read: spoil them and the game must say so.
echo '{' >"$root/usr/share/tracklayer/scenes/main.json"
if play >/dev/null 2>"$root/err.txt" || ! grep -q "$root/usr/share/tracklayer" "$root/err.txt"; then
  echo "50-package: the unpacked game did not read its own assets" >&2
  exit 1
fi
echo "50-package: $(basename "$deb") unpacks and plays to the finish"
