# The level editor through the real program: a headless run paints a level with the mouse,
# tries it, saves it after the bot's check and opens it again; a second start in the same
# user folder finds the level in the pack as it was painted.
add_test(NAME editor_paint_and_save
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane>
                 -DSCRIPT=${ZV_TEST_FIXTURES}/editor/paint_and_save.txt
                 -DNEXT=${ZV_TEST_FIXTURES}/editor/reopen_after_restart.txt
                 -DWORK=${CMAKE_BINARY_DIR}/tests/editor-runs/paint_and_save -DAGAIN=1
                 -P ${CMAKE_CURRENT_LIST_DIR}/../shell/run_headless.cmake)
set_tests_properties(editor_paint_and_save PROPERTIES
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                     TIMEOUT 600 LABELS "game;headless")
