# The shipped archive: the build tool's rules (archive_tests) and the check of the game.zxc the
# build made: below 30 MB, installs as at a first start, and every picture in it decodes.
file(GLOB archive_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(TARGET zv_archivebuild_lib AND archive_test_srcs)
  add_executable(archive_tests ${archive_test_srcs})
  set_target_properties(archive_tests PROPERTIES ZV_TEST_PROGRAM ON)
  target_link_libraries(archive_tests PRIVATE zv_archivebuild_lib GTest::gtest GTest::gtest_main)
  target_compile_definitions(archive_tests PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(archive_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
if(TARGET zv-archivebuild AND ZV_GAME_ARCHIVE)
  add_test(NAME game_archive_check COMMAND zv-archivebuild --check ${ZV_GAME_ARCHIVE})
endif()
