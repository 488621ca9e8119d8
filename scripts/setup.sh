#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# The packages are listed by purpose in scripts/packages/*.txt (# starts a comment).
set -euo pipefail
cd "$(dirname "$0")"

mapfile -t PACKAGES < <(sed 's/#.*//' packages/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

# The browser test's node packages, pinned by web/test/package-lock.json;
# reinstalled only when the lockfile changed.
npm_packages() {
  local dir=web/test
  [ -f "../$dir/package-lock.json" ] || return 0
  command -v npm >/dev/null 2>&1 || return 0
  [ "../$dir/node_modules/.package-lock.json" -nt "../$dir/package-lock.json" ] && return 0
  echo "Installing the node packages of $dir (npm ci)"
  (cd "../$dir" && npm ci --no-audit --no-fund --loglevel=error)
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
