# Compiles through ccache when it is installed, so a second build of the same
# sources (another build folder, a fresh clone at another path, the
# sanitizer build after a clean) takes its objects from the cache.
#
# base_dir makes the paths of this checkout relative before they are hashed,
# and the debug builds map the build folder out of their debug info, so two
# clones at different paths produce the same compile commands and share
# every object. -DCMAKE_CXX_COMPILER_LAUNCHER= (empty) turns it off.

if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TRACKLAYER_CCACHE_PROGRAM ccache)
  if(TRACKLAYER_CCACHE_PROGRAM)
    # ccache 4.7 (Debian 12) takes its settings from the environment only.
    # The sloppiness lets it cache the sources built on a precompiled header
    # (the .gch is hashed by content; only its time stamps are ignored).
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TRACKLAYER_CCACHE_PROGRAM})
    message(STATUS "Compiling through ccache (${TRACKLAYER_CCACHE_PROGRAM})")
  endif()
endif()

if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  # Debug information names the folder it was compiled in; ccache hashes that
  # folder unless it is mapped away. Sources are named relative to it.
  add_compile_options(-fdebug-prefix-map=${CMAKE_BINARY_DIR}=.)
endif()

# clang writes the paths of the build folder into a precompiled header, so
# each clone's header differs and ccache would compile every test again: a
# clang build through ccache (the sanitizer build) parses the headers instead,
# and takes its test objects from the cache in the next clone.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
