# Compiler settings shared by every Zorvane target.
add_library(zv_options INTERFACE)
target_compile_options(zv_options INTERFACE -Wall -Wextra)
if(ZV_SANITIZE)
  target_compile_options(zv_options INTERFACE -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zv_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZV_FUZZ)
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
