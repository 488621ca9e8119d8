# Sourced by the checks that run the sanitizer build (scripts/checks/20-sanitizers.sh,
# scripts/load-test.sh): how build/asan is made, and the settings it runs with.

# asan_build JOBS: configures build/asan once (clang Debug with AddressSanitizer
# and UndefinedBehaviorSanitizer) and brings it up to date. Sixteen sources a
# compile (cmake/unity.cmake) and no benchmarks, which no check runs here:
# half the CPU of a build of every file alone.
asan_build() {
  if [ ! -f build/asan/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DTRACKLAYER_SANITIZE=address,undefined -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
      -DTRACKLAYER_UNITY_BATCH=16 -DTRACKLAYER_BENCH=OFF >/dev/null
  fi
  cmake --build build/asan -j "$1"
}

# asan_env: any report stops the program; the only suppressions are named
# leaks inside system libraries (lsan.supp beside this file).
asan_env() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0
  # Mesa unloads its driver when the last context goes, and leaks reported at
  # exit from an unloaded library have no name to suppress by: keep it loaded.
  local mesa_driver
  mesa_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)
  [ -z "$mesa_driver" ] || export LD_PRELOAD=$mesa_driver
}

# A Java VM stops its threads with signals of its own, which the leak
# checker's tracer cannot survive at exit: the tests that start one run with
# every check but the leak check.
ASAN_JVM_TESTS='^(JavaBridgeTest|AndroidVibration)\.'

# asan_ctest JOBS SECONDS: the whole CTest suite of build/asan, the JVM tests
# apart, within SECONDS (after asan_env). Each test's own time-out is the
# build's (four times a release build's, see cmake/sanitizers.cmake).
asan_ctest() {
  timeout "$2" ctest --test-dir build/asan --output-on-failure -j "$1" -E "$ASAN_JVM_TESTS" &&
    ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
      timeout 600 ctest --test-dir build/asan --output-on-failure -j "$1" -R "$ASAN_JVM_TESTS"
}
