#!/usr/bin/env bash
# Builds the C libraries the game links as static WebAssembly libraries, from
# Debian's own source packages, into prefix/ of the cache folder (by default
# ~/.cache/tracklayer/web-deps, outside the checkout, so that every clone on
# the machine shares one build, as ccache shares objects; TRACKLAYER_WEB_DEPS
# names another). Sources are fetched once with a private apt configuration
# (the machine's apt setup is not touched) and kept under dl/; each library is
# rebuilt only when its stamp is missing or its version or recipe changed.
# One clone builds at a time (a lock in the folder). glm and nlohmann-json
# are header-only and come from the system.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${TRACKLAYER_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tracklayer/web-deps}"
DL="$DEPS/dl"; SRC="$DEPS/src"; PREFIX="$DEPS/prefix"; APT="$DEPS/apt"
JOBS="${JOBS:-$(nproc)}"
mkdir -p "$DL" "$SRC" "$PREFIX" "$APT/lists/partial" "$APT/cache/archives/partial"
exec 9>"$DEPS/lock"
flock 9

# source package : upstream version we build against
PACKAGES=(
  "zlib:1.2.13"
  "libpng1.6:1.6.39"
  "freetype:2.12.1"
  "sqlite3:3.40.1"
  "bullet:3.24"
  "libsdl2:2.26.5"
  "libsdl2-mixer:2.6.2"
  "util-linux:2.38.1"
  "tinygltf:2.7.0"
)

log() { echo "web-deps: $*"; }
die() { echo "web-deps: error: $*" >&2; exit 1; }
command -v emcc >/dev/null || die "emcc not found (install the emscripten package)"

# The private source list mirrors the machine's own Debian archives as deb-src.
write_sources() {
  local out="$APT/sources.list" f
  : >"$out"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" | grep -E 'debian' >>"$out" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qi 'debian' "$f" || continue
    # deb822 stanzas: turn every "Types: deb" into deb-src, one stanza after another.
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$APT/$(basename "$f")"
  done
  grep -q . "$out" || ls "$APT"/*.sources >/dev/null 2>&1 || die "no Debian archive found in /etc/apt"
}

APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=$(id -un)")

suites() {
  { sed -n 's/^deb-src[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?[^[:space:]]\+[[:space:]]\+\([^[:space:]]\+\).*/\2/p' "$APT/sources.list"
    sed -n 's/^Suites://p' "$APT"/*.sources 2>/dev/null | tr ' ' '\n'; } | sed '/^$/d' | sort -u | sort -t- -k2
}

update_index() {
  write_sources
  log "updating the private source index"
  apt-get "${APT_OPTS[@]}" -qq update || die "apt-get update (private source list) failed"
  touch "$APT/updated"
}

# Downloads one source package into $DL/$pkg: the newest version first; where
# an archive (often the security one) has no sources, each suite in turn.
download() {
  local pkg="$1" suite
  rm -rf "$DL/$pkg.part"; mkdir -p "$DL/$pkg.part"
  for suite in "" $(suites); do
    rm -f "$DL/$pkg.part"/*
    if (cd "$DL/$pkg.part" && apt-get "${APT_OPTS[@]}" -qq --download-only source "$pkg${suite:+/$suite}" \
          >"$DL/$pkg.log" 2>&1); then
      rm -rf "$DL/$pkg"; mv "$DL/$pkg.part" "$DL/$pkg"
      return 0
    fi
  done
  return 1
}

fetch() {
  local pkg="$1" want="$2" dsc
  dsc=$(ls "$DL/$pkg"/*.dsc 2>/dev/null | head -1 || true)
  if [ -z "$dsc" ]; then
    [ -f "$APT/updated" ] || update_index
    log "fetching $pkg"
    # An index from an earlier run may name files the archive has dropped since.
    download "$pkg" || { update_index; download "$pkg"; } || { cat "$DL/$pkg.log" >&2; die "apt-get source $pkg failed"; }
    dsc=$(ls "$DL/$pkg"/*.dsc | head -1)
  fi
  local ver
  ver=$(sed -n 's/^Version: //p' "$dsc" | head -1)
  ver="${ver#*:}"; ver="${ver%-*}"; ver="${ver%%+*}"; ver="${ver%%~*}"; ver="${ver%.dfsg*}"
  [ "$ver" = "$want" ] || die "$pkg is version $ver, expected $want (update PACKAGES in $0 after checking the build)"
}

# Unpacks the source as Debian builds it: the upstream tarball with Debian's
# patches applied (dpkg-source, without checking signatures: apt checked the
# files against the signed index when it fetched them).
unpack() {
  local pkg="$1" dir="$SRC/$1" dsc
  [ -d "$dir" ] && return 0
  dsc=$(ls "$DL/$pkg"/*.dsc | head -1)
  rm -rf "$dir.part"
  dpkg-source --no-check -x "$dsc" "$dir.part" >"$DL/$pkg.unpack.log" 2>&1 \
    || { cat "$DL/$pkg.unpack.log" >&2; die "unpacking $pkg failed"; }
  mv "$dir.part" "$dir"
}

# Each compile runs clang without emcc's own start (see the launcher).
DIRECT="$ROOT/scripts/web-emcc-direct.sh"
cmake_configure() {
  local name="$1"; shift
  local b="$DEPS/build/$name"
  rm -rf "$b"
  emcmake cmake -S "$SRC/$name" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER="$DIRECT" -DCMAKE_CXX_COMPILER_LAUNCHER="$DIRECT" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$b.log" 2>&1 \
    || { tail -30 "$b.log"; die "configuring $name failed (log: $b.log)"; }
}
cmake_build() {
  local name="$1"; shift
  local b="$DEPS/build/$name"
  cmake_configure "$name" "$@"
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log"; die "building $name failed (log: $b.log)"; }
  cmake --install "$b" >>"$b.log" 2>&1 || die "installing $name failed"
}

# zlib: its CMake file wants the Windows resources Debian's repacked tarball drops,
# and it is fifteen C files, so they are compiled directly.
build_zlib() {
  local s="$SRC/zlib" b="$DEPS/build/zlib" f objs=()
  rm -rf "$b"; mkdir -p "$b"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    "$DIRECT" emcc -O2 -DHAVE_UNISTD_H -c "$s/$f.c" -o "$b/$f.o"
    objs+=("$b/$f.o")
  done
  rm -f "$PREFIX/lib/libz.a"; emar rcs "$PREFIX/lib/libz.a" "${objs[@]}"
  cp "$s/zlib.h" "$s/zconf.h" "$PREFIX/include/"
}
build_libpng1.6() {
  cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
build_freetype() {
  # Only the modules DejaVu's TrueType glyphs go through (the TrueType
  # driver, its sfnt tables, the auto-hinter and the anti-aliased
  # rasteriser): the drivers of other font formats, PostScript glyph names
  # and the other renderers then stay out of the link. For size, as SQLite:
  # the start renders one atlas of glyphs, no quicker with the bigger code.
  cat >"$SRC/freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  cmake_build freetype -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
# SQLite: one translation unit, compiled directly (its own build needs a native tclsh
# to generate the amalgamation, so we generate it with the host tools first).
build_sqlite3() {
  local s="$SRC/sqlite3" b="$DEPS/build/sqlite3"
  mkdir -p "$b"
  if [ ! -f "$b/sqlite3.c" ]; then
    if [ -f "$s/sqlite3.c" ]; then cp "$s/sqlite3.c" "$s/sqlite3.h" "$b/"
    else
      (cd "$b" && "$s/configure" --disable-tcl >"$b/configure.log" 2>&1 && make sqlite3.c >>"$b/configure.log" 2>&1) \
        || { tail -20 "$b/configure.log"; die "generating the SQLite amalgamation failed"; }
    fi
  fi
  # Exclusive locking: one page holds the file, so the WAL index lives in the
  # heap and SQLite needs no shared memory, which the browser's file system lacks.
  # The rest leaves out what the store never calls (JSON, UTF-16, shared
  # cache, tracing, ...): options that keep the prebuilt parser valid.
  # Compiled for size: the store runs a handful of statements on a few rows,
  # and the browser compiles each function the first time it runs, so at
  # the start the smaller code is the quicker (and a tenth less to download).
  emcc -Oz -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE \
    -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_AUTHORIZATION \
    -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0 \
    -DSQLITE_TEMP_STORE=3
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$PREFIX/include/"
}
# Bullet: only the three libraries the game links (its soft bodies, inverse
# dynamics and Bullet3Common are a sixth of the compile), each installed by
# its own folder's install script, with the two common headers.
build_bullet() {
  local b="$DEPS/build/bullet" d
  cmake_configure bullet -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_DOUBLE_PRECISION=OFF
  cmake --build "$b" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >>"$b.log" 2>&1 \
    || { tail -30 "$b.log"; die "building bullet failed (log: $b.log)"; }
  for d in src src/LinearMath src/BulletCollision src/BulletDynamics; do
    cmake -DCMAKE_INSTALL_LOCAL_ONLY=ON -P "$b/$d/cmake_install.cmake" >>"$b.log" 2>&1 || die "installing bullet ($d) failed"
  done
}
# SDL's configure step asks about 160 questions (is there a strlcpy, an
# alloca.h...), each a compile and a link of most of a second with emcc: two
# thirds of SDL's build. Its answers for this emscripten are given here (taken
# from its own run; the same SDL_config.h and build rules come out); another
# emscripten version asks the questions itself.
build_libsdl2() {
  local seed=() yes no v f="$DEPS/build/libsdl2.checks.cmake"
  if [ "$emcc_version" = 3.1.6 ]; then
    yes="
    HAVE_ABS HAVE_ACOS HAVE_ACOSF HAVE_ALLOCA1 HAVE_ALLOCA2 HAVE_ALLOCA_H HAVE_ASIN HAVE_ASINF
    HAVE_ATAN HAVE_ATAN2 HAVE_ATAN2F HAVE_ATANF HAVE_ATOF HAVE_ATOI HAVE_BCOPY HAVE_BSEARCH
    HAVE_BUILTIN_ICONV HAVE_CALLOC HAVE_CEIL HAVE_CEILF HAVE_COPYSIGN HAVE_COPYSIGNF HAVE_COS
    HAVE_COSF HAVE_CTYPE_H HAVE_DLOPEN_IN_LIBC HAVE_EXP HAVE_EXPF HAVE_FABS HAVE_FABSF HAVE_FLOAT_H
    HAVE_FLOOR HAVE_FLOORF HAVE_FMOD HAVE_FMODF HAVE_FOPEN64 HAVE_FREE HAVE_FSEEKO HAVE_FSEEKO64
    HAVE_GCC_ATOMICS HAVE_GCC_FVISIBILITY HAVE_GCC_NO_STRICT_ALIASING HAVE_GCC_WALL
    HAVE_GCC_WDECLARATION_AFTER_STATEMENT HAVE_GCC_WSHADOW HAVE_GETAUXVAL HAVE_GETENV HAVE_ICONV_H
    HAVE_INDEX HAVE_INTTYPES_H HAVE_LIBM HAVE_LIMITS_H HAVE_LOG HAVE_LOG10 HAVE_LOG10F HAVE_LOGF
    HAVE_LROUND HAVE_LROUNDF HAVE_MALLOC HAVE_MALLOC_H HAVE_MATH_H HAVE_MEMCMP HAVE_MEMCPY
    HAVE_MEMMOVE HAVE_MEMORY_H HAVE_MEMSET HAVE_MPROTECT HAVE_M_PI HAVE_NANOSLEEP HAVE_O_CLOEXEC
    HAVE_POLL HAVE_POW HAVE_POWF HAVE_PUTENV HAVE_QSORT HAVE_REALLOC HAVE_RINDEX HAVE_ROUND
    HAVE_ROUNDF HAVE_SA_SIGACTION HAVE_SCALBN HAVE_SCALBNF HAVE_SETENV HAVE_SETJMP HAVE_SIGACTION
    HAVE_SIGNAL_H HAVE_SIN HAVE_SINF HAVE_SQRT HAVE_SQRTF HAVE_SSCANF HAVE_STDARG_H HAVE_STDDEF_H
    HAVE_STDINT_H HAVE_STDIO_H HAVE_STDLIB_H HAVE_STRCASECMP HAVE_STRCASESTR HAVE_STRCHR HAVE_STRCMP
    HAVE_STRINGS_H HAVE_STRING_H HAVE_STRLCAT HAVE_STRLCPY HAVE_STRLEN HAVE_STRNCASECMP HAVE_STRNCMP
    HAVE_STRRCHR HAVE_STRSTR HAVE_STRTOD HAVE_STRTOK_R HAVE_STRTOL HAVE_STRTOLL HAVE_STRTOUL
    HAVE_STRTOULL HAVE_SYSCONF HAVE_SYS_TYPES_H HAVE_TAN HAVE_TANF HAVE_TRUNC HAVE_TRUNCF
    HAVE_UNSETENV HAVE_VSNPRINTF HAVE_VSSCANF HAVE_WCHAR_H HAVE_WCSCASECMP HAVE_WCSCMP HAVE_WCSDUP
    HAVE_WCSLEN HAVE_WCSNCASECMP HAVE_WCSNCMP HAVE_WCSSTR HAVE__EXIT STDC_HEADERS"
    no="
    HAVE_ALLOCA3 HAVE_ELF_AUX_INFO HAVE_GCC_PREFERRED_STACK_BOUNDARY HAVE_ITOA HAVE_LIBICONV
    HAVE_LIBSAMPLERATE_H HAVE_LINUX_INPUT_H HAVE_NO_UNDEFINED HAVE_SYSCTLBYNAME HAVE_WCSLCAT
    HAVE_WCSLCPY HAVE__I64TOA HAVE__LTOA HAVE__STRICMP HAVE__STRLWR HAVE__STRNICMP HAVE__STRREV
    HAVE__STRUPR HAVE__UI64TOA HAVE__UITOA HAVE__ULTOA HAVE__WCSDUP HAVE__WCSICMP HAVE__WCSNICMP
    LIBC_IS_GLIBC"
    : >"$f"
    for v in $yes; do echo "set($v 1 CACHE INTERNAL \"\")" >>"$f"; done
    for v in $no; do echo "set($v \"\" CACHE INTERNAL \"\")" >>"$f"; done
    seed=(-C "$f")
  fi
  # SDL_CCACHE off: SDL's own ccache launcher would replace the direct one.
  cmake_build libsdl2 "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF
}
build_libsdl2-mixer() {
  # The game's sounds are WAV files: every other decoder stays out.
  cmake_build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}

# libuuid, from util-linux: its fourteen C files, with the few answers its
# configure script would give for emscripten (the rest of util-linux is
# programs the game does not need).
# tinygltf: one C++ file. The game reads and writes models without images
# (it loads none and writes none), so stb's image code stays out.
build_tinygltf() {
  local s="$SRC/tinygltf" b="$DEPS/build/tinygltf"
  rm -rf "$b"; mkdir -p "$b/hdr"
  [ -d /usr/include/nlohmann ] || die "/usr/include/nlohmann is missing (install nlohmann-json3-dev)"
  ln -s /usr/include/nlohmann "$b/hdr/nlohmann"  # the system's copy, and nothing else of /usr/include
  em++ -std=c++17 -O2 -fexceptions -DTINYGLTF_NO_STB_IMAGE -DTINYGLTF_NO_STB_IMAGE_WRITE -DTINYGLTF_NO_EXTERNAL_IMAGE \
    -isystem "$b/hdr" -c "$s/tiny_gltf.cpp" -o "$b/tiny_gltf.o"
  rm -f "$PREFIX/lib/libtinygltf.a"; emar rcs "$PREFIX/lib/libtinygltf.a" "$b/tiny_gltf.o"
  cp "$s/tiny_gltf.h" "$PREFIX/include/"
}
build_util-linux() {
  local s="$SRC/util-linux" b="$DEPS/build/libuuid" f objs=()
  rm -rf "$b"; mkdir -p "$b"
  cat >"$b/config.h" <<'CONFIG'
#define HAVE_UNISTD_H 1
#define HAVE_STDLIB_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_FILE_H 1
#define HAVE_NANOSLEEP 1
#define HAVE_USLEEP 1
#define HAVE_ERR_H 1
#define HAVE_JRAND48 1
#define PACKAGE "util-linux"
#define _PATH_RUNSTATEDIR "/run"
CONFIG
  for f in libuuid/src/{clear,compare,copy,gen_uuid,isnull,pack,parse,predefined,unpack,unparse,uuid_time}.c \
           lib/{randutils,md5,sha1}.c; do
    "$DIRECT" emcc -O2 -include "$b/config.h" -I"$s/include" -I"$s/libuuid/src" -c "$s/$f" -o "$b/$(basename "$f" .c).o"
    objs+=("$b/$(basename "$f" .c).o")
  done
  rm -f "$PREFIX/lib/libuuid.a"; emar rcs "$PREFIX/lib/libuuid.a" "${objs[@]}"
  mkdir -p "$PREFIX/include/uuid"
  cp "$s/libuuid/src/uuid.h" "$PREFIX/include/uuid/uuid.h"
}

# CPU seconds of the finished children of this script, or of the lane it runs
# in (user and system): the figure to compare builds by, as the machine's load
# moves the wall time.
tick=$(getconf CLK_TCK)
child_cpu() { local st; read -r -a st </proc/"${lane_pid:-$$}"/stat; echo $(( st[15] + st[16] )); }

build_one() {  # build_one PACKAGE VERSION RECIPE
  local pkg="$1" want="$2" recipe="$3" t0 c0
  # A fresh copy of the source each time: some builds write into it.
  rm -rf "${SRC:?}/$pkg"
  unpack "$pkg"
  log "building $pkg $want"
  t0=$(date +%s); c0=$(child_cpu)
  "build_$pkg"
  echo "$recipe" >"$DEPS/build/$pkg.done"
  log "built $pkg in $(( $(date +%s) - t0 )) s ($(( ($(child_cpu) - c0) / tick )) s of CPU)"
}

# These are one compile after another (SQLite's generation and its one large
# file, tinygltf's one file, libuuid's few): they take one core, so they are
# built beside the CMake builds, which spread over the others. No library of
# one lane needs one of the other.
ALONE=" sqlite3 tinygltf util-linux "

start=$(date +%s)
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$DEPS/build"
# Asked once: each emcc start takes a third of a second.
emcc_version=$(emcc -dumpversion)
direct_sum=$(sha1sum <"$DIRECT" | cut -c1-8)
todo=()
for entry in "${PACKAGES[@]}"; do
  pkg="${entry%%:*}"; want="${entry#*:}"
  stamp="$DEPS/build/$pkg.done"
  # The stamp holds the version and the recipe: changing either rebuilds.
  recipe="$want $({ declare -f unpack "build_$pkg"; } | sha1sum | cut -c1-12) $emcc_version $direct_sum"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then continue; fi
  fetch "$pkg" "$want"
  todo+=("$pkg|$want|$recipe")
done
lane() {  # lane alone|cmake: builds the libraries of that lane in order
  local t pkg want recipe
  for t in ${todo[@]+"${todo[@]}"}; do
    IFS='|' read -r pkg want recipe <<<"$t"
    case "$ALONE" in *" $pkg "*) [ "$1" = alone ] || continue ;; *) [ "$1" = cmake ] || continue ;; esac
    build_one "$pkg" "$want" "$recipe"
  done
}
# Each lane in a shell of its own, so that each library's CPU seconds are its own.
(lane_pid=$BASHPID; lane alone) &
side=$!
trap 'kill "$side" 2>/dev/null || true' EXIT
(lane_pid=$BASHPID; lane cmake)
wait "$side" || die "a library built beside the others failed (see above)"
trap - EXIT
log "ready in $(( $(date +%s) - start )) s: $PREFIX"
