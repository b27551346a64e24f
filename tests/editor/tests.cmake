# The level editor through the real program, each run twice in one user folder: the second
# start (NEXT) finds in the pack what the first run saved.
function(zv_editor_headless_test name script next)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane>
                   -DSCRIPT=${ZV_TEST_FIXTURES}/editor/${script}
                   -DNEXT=${ZV_TEST_FIXTURES}/editor/${next}
                   -DWORK=${CMAKE_BINARY_DIR}/tests/editor-runs/${name} -DAGAIN=1
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../shell/run_headless.cmake)
  set_tests_properties(${name} PROPERTIES
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                       TIMEOUT 600 LABELS "game;headless")
endfunction()
# Paints a level with the mouse, tries it, saves it after the bot's check and opens it again.
zv_editor_headless_test(editor_paint_and_save paint_and_save.txt reopen_after_restart.txt)
# Strokes lay zones in a Stacker column, it scrolls, a test play saves the level.
zv_editor_headless_test(editor_stack_column stack_column.txt stack_column_reopen.txt)
# A shape from the list is laid; a shape of the player's own is drawn, saved, laid, tried; after
# a restart it is in the list, edited and deleted, and the level keeps its zones.
zv_editor_headless_test(editor_shapes shape_editor.txt shape_editor_reopen.txt)
