# Sanitizer and fuzzer builds (clang).
#
#   -DTRACKLAYER_SANITIZE=address,undefined   instruments every target
#   -DTRACKLAYER_FUZZ=ON                      adds the libFuzzer targets under fuzz/
#
# Undefined behaviour stops the program, so a report can never scroll past
# unnoticed in a passing run.

set(TRACKLAYER_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined (clang or gcc)")
option(TRACKLAYER_FUZZ "Build the libFuzzer targets under fuzz/ (clang only)" OFF)

if(TRACKLAYER_SANITIZE)
  add_compile_options(-fsanitize=${TRACKLAYER_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TRACKLAYER_SANITIZE})
  # A Debug build with sanitizers compiles at -O1, as AddressSanitizer's own
  # guide advises: it runs the suite several times faster than -O0 and still
  # reports every fault (-fno-omit-frame-pointer keeps the stacks whole).
  set(TRACKLAYER_SANITIZE_DEBUG_OPT "-O1" CACHE STRING "Optimisation of a Debug build with sanitizers (-O0 for the slowest, most literal code)")
  add_compile_options($<$<CONFIG:Debug>:${TRACKLAYER_SANITIZE_DEBUG_OPT}>)
endif()

if(TRACKLAYER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TRACKLAYER_FUZZ needs clang (libFuzzer)")
  endif()
  # Every library object gets the coverage hooks; only the fuzz executables
  # link the libFuzzer driver (the library keeps its main-less form).
  add_compile_options(-fsanitize=fuzzer-no-link)
  # clang 14 cannot emit the function-type check together with the coverage
  # hooks in coroutine frames ("Cannot represent a difference across sections").
  if(TRACKLAYER_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# The fuzz targets, one executable each: fuzz/<name>_fuzz.cpp.
function(tracklayer_add_fuzzers)
  if(NOT TRACKLAYER_FUZZ)
    return()
  endif()
  file(GLOB TL_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src ${TL_FUZZERS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE ${TL_WARNINGS})
    target_link_libraries(${name} PRIVATE tl_app)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

# The sanitizer build runs several times slower than a release build (little
# optimisation, every access checked), a Debug build about twice: their tests
# get that much longer, through the CTest time-outs and the waits inside the
# tests (tests/build_info.h). A whole number; empty picks it from the build.
set(TRACKLAYER_TEST_TIME_SCALE "" CACHE STRING "How many times longer the tests may take (empty: 4 with sanitizers, 2 for Debug, else 1)")
if(TRACKLAYER_TEST_TIME_SCALE)
  set(TL_TIME_SCALE ${TRACKLAYER_TEST_TIME_SCALE})
elseif(TRACKLAYER_SANITIZE)
  set(TL_TIME_SCALE 4)
elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(TL_TIME_SCALE 2)
else()
  set(TL_TIME_SCALE 1)
endif()

# The clang checks compile their sources in batches (off unless asked for).
include(${CMAKE_CURRENT_LIST_DIR}/unity.cmake)
