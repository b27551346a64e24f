# Compiler settings shared by every Zorvane target.
add_library(zv_options INTERFACE)
target_compile_options(zv_options INTERFACE -Wall -Wextra)
if(ZV_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZV_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
if(ZV_SANITIZE)
  # -O1 keeps the sanitized programs quick. A test program (target property ZV_TEST_PROGRAM)
  # compiles its own sources at -O0, two to three times quicker: its code runs once per case,
  # and the libraries it tests keep -O1.
  target_compile_options(zv_options INTERFACE $<IF:$<BOOL:$<TARGET_PROPERTY:ZV_TEST_PROGRAM>>,-O0,-O1>
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zv_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZV_FUZZ)
  # libFuzzer's coverage in every object. Only the fuzz_* programs link the fuzzer itself
  # (fuzz/CMakeLists.txt); in the other programs of the same build the coverage calls go to
  # the sanitizer runtime's empty hooks, so one build serves the tests and the fuzzers.
  target_compile_options(zv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(zv_options INTERFACE -fsanitize=address,undefined)
endif()

# zv_subsystem(name deps...): one static library from every .cpp in the calling folder.
function(zv_subsystem name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zv_options ${ARGN})
endfunction()
