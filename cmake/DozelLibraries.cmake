# One static library per top folder of src/, each a layer that may use only the layers below it
# (scripts/check-layers holds their order).
#
# A library's users can include its headers and nothing else of src/: every library gets an
# include root of its own in the build tree holding one link, named after its folder, so
# `#include "model/DozelModel.h"` compiles only in a target that links DozelModel. PUBLIC
# dependencies are those the library's own headers include; everything else is PRIVATE.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The layer check runs before anything of src/ compiles, and again whenever a source changes,
# so an include that runs upwards fails the build instead of passing quietly.
file(GLOB_RECURSE dozel_layer_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/layers.checked"
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/check-layers"
          "${PROJECT_SOURCE_DIR}/src"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/layers.checked"
  DEPENDS "${PROJECT_SOURCE_DIR}/scripts/check-layers" ${dozel_layer_sources}
  COMMENT "Checking that the folders of src/ include only the layers below them"
  VERBATIM)
add_custom_target(dozel-layer-check DEPENDS "${CMAKE_BINARY_DIR}/layers.checked")

# dozel_add_library(<name> [PUBLIC <targets>...] [PRIVATE <targets>...] [EXCLUDE <regex>...]):
# one static library from every source of the current folder and its subfolders.
function(dozel_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})

  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${name} PUBLIC "${root}")

  target_link_libraries(${name} PUBLIC dozel_build_flags ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  add_dependencies(${name} dozel-layer-check)
endfunction()
