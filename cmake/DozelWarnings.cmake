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
