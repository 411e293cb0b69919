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

# The run-time modules: heavy capabilities that `dozel` opens only when a feature first needs
# one (assets/io/RuntimeModule.h), so their libraries are never mapped for work that comes later
# or never. They are built beside `dozel` and installed to lib/dozel beside its bin.
set(DOZEL_MODULE_DIR "${CMAKE_BINARY_DIR}/src/shell")

# dozel_add_module(<name> ENTRY <source> SOURCES <sources>... LAYERS <libraries>...
#                  LINK <targets>... [DEFINES <definitions>...]):
# the module <name>.so from its entry point (which exports the module's interface) and the
# sources of its capability. They are an object library of their own, <name>-engine, which tests
# and benchmarks may link to call the capability directly; the layer's library must leave them
# out. LAYERS are the libraries whose headers they include: only their headers are
# used, never their code, so a module never carries a second copy of the program's state.
function(dozel_add_module name)
  cmake_parse_arguments(ARG "" "ENTRY" "SOURCES;LAYERS;LINK;DEFINES" ${ARGN})
  add_library(${name}-engine OBJECT ${ARG_ENTRY} ${ARG_SOURCES})
  set_target_properties(${name}-engine PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(layer IN LISTS ARG_LAYERS)
    target_include_directories(${name}-engine PUBLIC
                               $<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(${name}-engine PUBLIC ${ARG_DEFINES})
  target_link_libraries(${name}-engine PUBLIC dozel_build_flags ${ARG_LINK})
  add_dependencies(${name}-engine dozel-layer-check)

  add_library(${name} MODULE $<TARGET_OBJECTS:${name}-engine>)
  target_link_libraries(${name} PRIVATE dozel_build_flags ${ARG_LINK})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${DOZEL_MODULE_DIR}")
  # Every symbol resolved when the module is linked, not when a feature opens it. (The fuzzing
  # build leaves the sanitizers' symbols to the executable's runtime.)
  if(NOT DOZEL_FUZZ)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION lib/dozel)
  set_property(GLOBAL APPEND PROPERTY DOZEL_MODULES ${name})
endfunction()

# dozel_add_module_program(<name> SOURCES <sources>... LINK <targets>...): a small program that
# `dozel` runs when a feature needs a library only for a moment (RuntimeModule::program), so the
# library never maps into `dozel` at all. Built and installed like the modules.
function(dozel_add_module_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dozel_build_flags ${ARG_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${DOZEL_MODULE_DIR}" AUTOMOC OFF)
  add_dependencies(${name} dozel-layer-check)
  install(TARGETS ${name} RUNTIME DESTINATION lib/dozel)
  set_property(GLOBAL APPEND PROPERTY DOZEL_MODULES ${name})
endfunction()

# dozel_modules_beside(<target>): links every module next to an executable outside the folder of
# `dozel` (a test, a benchmark, a fuzz target), where the loader looks for them first. The links
# of one folder are made by one target that every executable there depends on: executables
# linked at once must not each make the same links (two makers of one link race, and one fails).
function(dozel_modules_beside target)
  get_target_property(folder ${target} BINARY_DIR)
  string(MD5 folder_id "${folder}")
  string(SUBSTRING "${folder_id}" 0 12 folder_id)
  set(links dozel-modules-beside-${folder_id})
  if(NOT TARGET ${links})
    get_property(modules GLOBAL PROPERTY DOZEL_MODULES)
    set(commands)
    foreach(module IN LISTS modules)
      list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE:${module}>"
                                   "${folder}/$<TARGET_FILE_NAME:${module}>")
    endforeach()
    add_custom_target(${links} ${commands} VERBATIM)
    add_dependencies(${links} ${modules})
  endif()
  add_dependencies(${target} ${links})
endfunction()
