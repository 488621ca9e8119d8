#!/usr/bin/env bash
# web-emcc-direct.sh COMPILER ARG...: the compiler launcher of the browser
# builds (scripts/web-deps.sh, scripts/build-web.sh). emcc is a Python program
# that starts for every file, which costs about 0.4 s of CPU before it runs
# clang, often more than the compile itself. For a plain compile (-c) this
# runs that clang straight away, with the flags emcc adds for the same
# options (asked of emcc once per set of options and kept under
# TL_EMCC_DIRECT_DIR): the same command, so the same object. Anything else
# (emscripten settings, headers to precompile, links) goes to emcc as it is.
# TL_EMCC_CCACHE names a ccache to compile through.
set -euo pipefail
cc="$1"; shift
ccache=()
[ -n "${TL_EMCC_CCACHE:-}" ] && ccache=("$TL_EMCC_CCACHE")
as_is() { exec ${ccache[@]+"${ccache[@]}"} "$cc" "$@"; }

# The options that may change what emcc adds (optimisation, exceptions, code
# model, debug info); includes, defines, warnings and file names do not.
key=() compile=0 skip=0
for a in "$@"; do
  if [ "$skip" = 1 ]; then skip=0; continue; fi
  case "$a" in
    -c) compile=1 ;;
    -s|-s[A-Z]*|-x|-E|-S|-M|-MM|-shared|-pthread|-emit-llvm|-flto*|--*|@*) as_is "$@" ;;
    -o|-MT|-MF|-MQ|-isystem|-include|-Xclang|-I|-D) skip=1 ;;
    -f*|-g*|-O*|-m*) key+=("$a") ;;
  esac
done
[ "$compile" = 1 ] || as_is "$@"

set -f  # the flags are split by words below, never globbed
dir="${TL_EMCC_DIRECT_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/emcc-direct}"
# Keyed by the compiler, its emscripten (the folder and version it runs
# from) and the options above.
path="$(command -v "$cc")"; real="$(readlink -f "$path")"
version="$(cat "$(dirname "$real")/emscripten-version.txt" 2>/dev/null || true)"
name="$(basename "$cc")-$(printf '%s\n' "$path" "$real" "$version" ${key[@]+"${key[@]}"} | sha1sum | cut -c1-16)"
flags="$dir/$name"
[ -f "$flags.emcc" ] && as_is "$@"
if [ ! -s "$flags" ]; then
  mkdir -p "$dir"
  tmp="$(mktemp "$dir/.probe.XXXXXX")"
  # The clang that emcc runs, from a compile of an empty file; then the flags
  # it adds (emcc --cflags prints them followed by the options given).
  : >"$tmp.c"
  clang="$(EMCC_VERBOSE=1 "$cc" -c "$tmp.c" -o "$tmp.o" 2>&1 | sed -n 's/^ *"\{0,1\}\([^" ]*clang[^" ]*\)"\{0,1\} .*/\1/p' | head -1 || true)"
  added="$("$cc" --cflags ${key[@]+"${key[@]}"} 2>/dev/null || true)"
  if [ -x "$clang" ] && [ -n "$added" ]; then
    { echo "$clang"; printf '%s\n' $added; } >"$tmp"
    # Kept only when a small file comes out of both the same, byte for byte
    # (another emcc may rewrite options); else this set always goes to emcc.
    case "$(basename "$cc")" in *++*) ext=cpp ;; *) ext=c ;; esac
    printf 'int tl_probe(int x) { return x * 3 + 1; }\n' >"$tmp.$ext"
    mapfile -t cmd <"$tmp"
    if "$cc" ${key[@]+"${key[@]}"} -c "$tmp.$ext" -o "$tmp.emcc.o" >/dev/null 2>&1 &&
       "${cmd[@]}" ${key[@]+"${key[@]}"} -c "$tmp.$ext" -o "$tmp.direct.o" >/dev/null 2>&1 &&
       cmp -s "$tmp.emcc.o" "$tmp.direct.o"; then
      mv "$tmp" "$flags"
    fi
  fi
  rm -f "$tmp" "$tmp.c" "$tmp.o" "$tmp.cpp" "$tmp.emcc.o" "$tmp.direct.o"
  if [ ! -s "$flags" ]; then
    : >"$flags.emcc"  # asked once: the next compiles go straight to emcc
    as_is "$@"
  fi
fi
mapfile -t cmd <"$flags"
exec ${ccache[@]+"${ccache[@]}"} "${cmd[@]}" "$@"
