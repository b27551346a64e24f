# content_tests: light checks of the pictures, fonts and picture list the generators write
# into ${CMAKE_BINARY_DIR}/content (they run after the "content" target).
file(GLOB content_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(content_test_srcs AND TARGET content)
  add_executable(content_tests ${content_test_srcs})
  set_target_properties(content_tests PROPERTIES ZV_TEST_PROGRAM ON)
  target_link_libraries(content_tests PRIVATE zv_fontbake_lib zv_content_common zv_game zv_core
      GTest::gtest GTest::gtest_main)
  target_compile_definitions(content_tests PRIVATE ZV_CONTENT_DIR="${CMAKE_BINARY_DIR}/content")
  add_dependencies(content_tests content)
  gtest_discover_tests(content_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
