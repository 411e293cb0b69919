# Warnings and sanitizers for every target of ours (never for Qt's or the system's headers).
add_library(dozel_build_flags INTERFACE)
target_compile_options(dozel_build_flags INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(DOZEL_WERROR)
  target_compile_options(dozel_build_flags INTERFACE -Werror)
endif()
if(DOZEL_SANITIZE)
  target_compile_options(dozel_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(dozel_build_flags INTERFACE -fsanitize=address,undefined)
endif()
# The fuzzing build instruments every library of ours for coverage; only the fuzz targets link
# libFuzzer's driver (fuzz/CMakeLists.txt).
if(DOZEL_FUZZ)
  target_compile_options(dozel_build_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(dozel_build_flags INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(dozel_build_flags INTERFACE
  DOZEL_VERSION="${PROJECT_VERSION}")

# dozel_add_library(<name> <folder> [LINK ...]): one static library from every source of a folder.
function(dozel_add_library name)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC dozel_build_flags ${ARG_LINK})
endfunction()
