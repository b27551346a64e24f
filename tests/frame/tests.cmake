# frame_tests: the frame composition, the effects manager, the redraw grid and the board
# layers of the shell, with frames composed from the generated pictures and fonts of
# ${CMAKE_BINARY_DIR}/content (built by the "content" target first). Screenshots of the
# composed frames go to ${CMAKE_BINARY_DIR}/frame-shots.
file(GLOB frame_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(frame_test_srcs AND TARGET zv_shell)
  add_executable(frame_tests ${frame_test_srcs})
  set_target_properties(frame_tests PROPERTIES ZV_TEST_PROGRAM ON)
  target_link_libraries(frame_tests PRIVATE zv_shell GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(frame_tests PRIVATE
      ZV_TEST_FIXTURES="${ZV_TEST_FIXTURES}" ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      ZV_CONTENT_DIR="${CMAKE_BINARY_DIR}/content" ZV_SHOTS_DIR="${CMAKE_BINARY_DIR}/frame-shots")
  if(TARGET content)
    add_dependencies(frame_tests content)
  endif()
  gtest_discover_tests(frame_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
