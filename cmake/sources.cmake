# The game's sources, layer by layer, shared by the desktop build
# (CMakeLists.txt) and the browser build (web/CMakeLists.txt).
#
#   engine  src/platform/      knows nothing of the game
#   art     src/art/           the look, on the engine
#   game    src/foundation/ and the game folders below
#   tools   src/tools/         authoring and test helpers
#   app     src/app/           commands, the host, the entry point
#
# Globs (re-checked at every build) rather than lists, so a new file in a
# folder needs no edit here; a new game folder is added to TL_GAME_FOLDERS.

get_filename_component(TL_SRC_DIR ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

set(TL_GAME_FOLDERS foundation session player cargo progress ui feedback pools)

file(GLOB_RECURSE TL_ENGINE_SOURCES CONFIGURE_DEPENDS ${TL_SRC_DIR}/platform/*.cpp)
file(GLOB TL_ART_SOURCES CONFIGURE_DEPENDS ${TL_SRC_DIR}/art/*.cpp)
set(TL_GAME_SOURCES)
foreach(folder ${TL_GAME_FOLDERS})
  file(GLOB files CONFIGURE_DEPENDS ${TL_SRC_DIR}/${folder}/*.cpp)
  list(APPEND TL_GAME_SOURCES ${files})
endforeach()
file(GLOB TL_TOOLS_SOURCES CONFIGURE_DEPENDS ${TL_SRC_DIR}/tools/*.cpp)
file(GLOB TL_APP_SOURCES CONFIGURE_DEPENDS ${TL_SRC_DIR}/app/*.cpp)
set(TL_MAIN_SOURCE ${TL_SRC_DIR}/app/main.cpp)
list(REMOVE_ITEM TL_APP_SOURCES ${TL_MAIN_SOURCE})

# One file per platform where the desktop and the browser differ
# (name_desktop.cpp, name_browser.cpp): the build takes its own.
if(EMSCRIPTEN)
  list(FILTER TL_ENGINE_SOURCES EXCLUDE REGEX ".*_desktop\\.cpp$")
else()
  list(FILTER TL_ENGINE_SOURCES EXCLUDE REGEX ".*_browser\\.cpp$")
endif()

# Without a Java runtime (no JDK, or a browser) the bridge and the phone
# vibrator stay out, and the game has no Java side.
macro(tl_drop_java_sources)
  list(FILTER TL_ENGINE_SOURCES EXCLUDE REGEX ".*/src/platform/jni/.*")
  list(FILTER TL_GAME_SOURCES EXCLUDE REGEX ".*/src/feedback/android_taptic\\.cpp$")
endmacro()

# The include root of one layer: a folder under the build tree that links to
# the layer's own source folders and nothing else, so that a header of a
# higher layer cannot be found from a lower one.
function(tl_include_root out layer)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${TL_SRC_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
