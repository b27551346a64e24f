# The geometry generator's own output, loaded by the game's reader: the generator writes the
# set into the test folder, then the game_tests case GeneratedGeometry reads it back.
if(TARGET zv-geometry-gen AND TARGET game_tests)
  set(zv_geometry_check_dir ${CMAKE_CURRENT_BINARY_DIR}/geometry_check)
  add_test(NAME geometry_generator_writes_set
           COMMAND zv-geometry-gen ${PROJECT_SOURCE_DIR}/content/geometry/pieces.txt
                   ${zv_geometry_check_dir})
  set_tests_properties(geometry_generator_writes_set PROPERTIES FIXTURES_SETUP zv_geometry_set)
  add_test(NAME geometry_generated_set_loads
           COMMAND game_tests --gtest_filter=GeneratedGeometry.*)
  set_tests_properties(geometry_generated_set_loads PROPERTIES
      FIXTURES_REQUIRED zv_geometry_set
      ENVIRONMENT "ZV_GEOMETRY_DIR=${zv_geometry_check_dir}")
endif()
