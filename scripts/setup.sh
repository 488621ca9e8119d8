#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# The packages are listed by purpose in scripts/packages/*.txt (# starts a comment).
set -euo pipefail
cd "$(dirname "$0")"

mapfile -t PACKAGES < <(sed 's/#.*//' packages/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

# The browser test's node packages, pinned by web/test/package-lock.json;
# reinstalled only when the lockfile changed. A copy of what `npm ci` put
# there is kept by the lockfile's hash outside the clone, so a fresh clone
# copies it in a second instead of installing again.
npm_packages() {
  local dir=../web/test
  [ -f "$dir/package-lock.json" ] || return 0
  command -v npm >/dev/null 2>&1 || return 0
  [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] && return 0
  local cache
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/node-modules/$(sha256sum "$dir/package-lock.json" | cut -c1-16)
  if [ -f "$cache/node_modules/.package-lock.json" ]; then
    echo "Copying the node packages of web/test from $cache"
    rm -rf "$dir/node_modules"
    cp -a "$cache/node_modules" "$dir/"
    touch "$dir/node_modules/.package-lock.json"
    return 0
  fi
  echo "Installing the node packages of web/test (npm ci)"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  # Written aside and moved in whole, so a clone never copies half a tree.
  mkdir -p "$(dirname "$cache")"
  local part
  part=$(mktemp -d "$cache.XXXXXX")
  cp -a "$dir/node_modules" "$part/" && mv -T "$part" "$cache" 2>/dev/null || rm -rf "$part"
}

# A package counts as present when it is installed, or when an installed one
# provides it (NodeSource's nodejs provides npm and conflicts with Debian's).
PROVIDED=$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null | sed -n 's/^ii *//p' | tr ',' '\n' |
           sed 's/([^)]*)//g; s/^ *//; s/ *$//')
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || grep -qxF "$p" <<<"$PROVIDED" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
npm_packages
