# The game's own runs in CTest: headless scripts (tests/fixtures/shell/*.txt, one test each)
# and the smoke test of the real window under Xvfb. Both need the shipped archive beside the
# executable, which the archive build makes.
set(zv_shell_work ${CMAKE_BINARY_DIR}/tests/shell-runs)
set(zv_run_env "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

file(GLOB zv_shell_scripts CONFIGURE_DEPENDS ${ZV_TEST_FIXTURES}/shell/*.txt)
foreach(script ${zv_shell_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME shell_script_${name}
           COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DSCRIPT=${script}
                   -DWORK=${zv_shell_work}/${name} -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
  set_tests_properties(shell_script_${name} PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300
                       LABELS "game;headless")
endforeach()

# A second start in the same user folder uses the working archive as it is and appends to
# the log.
add_test(NAME shell_second_start
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DSCRIPT=${ZV_TEST_FIXTURES}/shell/start_title.txt
                 -DWORK=${zv_shell_work}/second_start -DAGAIN=1 -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
set_tests_properties(shell_second_start PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300 LABELS "game;headless")

# The player's progress survives a restart: the second script starts in the folder the first
# one left.
add_test(NAME shell_players_restart
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane>
                 -DSCRIPT=${ZV_TEST_FIXTURES}/shell/restart/players_first_run.txt
                 -DNEXT=${ZV_TEST_FIXTURES}/shell/restart/players_second_run.txt
                 -DWORK=${zv_shell_work}/players_restart -DAGAIN=1 -DFIRST_START=1 -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
set_tests_properties(shell_players_restart PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300 LABELS "game;headless")

# The end of the Classic campaign: the score goes into the high-score table; a damaged
# high-score file is kept aside.
add_test(NAME shell_game_complete_high_scores
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane>
                 -DSCRIPT=${ZV_TEST_FIXTURES}/shell/game_complete/game_complete.txt
                 -DUSER_FILES=${ZV_TEST_FIXTURES}/shell/game_complete
                 "-DEXPECT_FILES=HighScores.dat.bad;HighScores.dat"
                 -DWORK=${zv_shell_work}/game_complete -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
set_tests_properties(shell_game_complete_high_scores PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300 LABELS "game;headless")

# A run recorded with --record plays again to the same state and the same last screen.
add_test(NAME shell_record_replay
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DSCRIPT=${ZV_TEST_FIXTURES}/replay/record_source.txt
                 -DWORK=${zv_shell_work}/record_replay -P ${CMAKE_CURRENT_LIST_DIR}/record_replay.cmake)
set_tests_properties(shell_record_replay PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 600 LABELS "game;headless")

# The short soak: twenty levels of both campaigns with the bot and random input, under the
# sanitizers with the leak check (scripts/soak.sh plays a thousand). A first start, as the
# long soak's: the soak types a name into WYourName before the title.
add_test(NAME shell_soak_short
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DSCRIPT=${ZV_TEST_FIXTURES}/soak/soak_short.txt
                 -DFIRST_START=1
                 -DWORK=${zv_shell_work}/soak_short -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
set_tests_properties(shell_soak_short PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 900 LABELS "game;headless;soak")

# Level packs: a pack made by zorvane-tool pack-level from a shipped level is played from the
# custom list to a win; beside it a pack cut short, listed as damaged and kept. The second
# script makes, renames and empties packs through the dialogs.
foreach(run pack_play pack_manage)
  add_test(NAME shell_${run}
           COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DSCRIPT=${ZV_TEST_FIXTURES}/shell/packs/${run}.txt
                   -DWORK=${zv_shell_work}/${run} -DUSER_FILES=${ZV_TEST_FIXTURES}/shell/packs/user
                   "-DKEPT=levelspacks/Half a pack.xml"
                   -DPACK_TOOL=$<TARGET_FILE:zorvane-tool> "-DPACK_OUT=Lantern pack.xml"
                   "-DPACK_LEVELS=${CMAKE_BINARY_DIR}/content/Level01.xml|${CMAKE_BINARY_DIR}/content/Level02.xml"
                   -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
  set_tests_properties(shell_${run} PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300 LABELS "game;headless")
endforeach()

# The choices of the options screen act at once and are there at the next start: the
# language, and the volumes, the display mode and the hints.
foreach(restart language options)
  add_test(NAME shell_${restart}_restart
           COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane>
                   -DSCRIPT=${ZV_TEST_FIXTURES}/shell/restart/${restart}_first_run.txt
                   -DNEXT=${ZV_TEST_FIXTURES}/shell/restart/${restart}_second_run.txt
                   -DWORK=${zv_shell_work}/${restart}_restart -DAGAIN=1 -P ${CMAKE_CURRENT_LIST_DIR}/run_headless.cmake)
  set_tests_properties(shell_${restart}_restart PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300
                       LABELS "game;headless")
endforeach()

# --windowed and --fullscreen choose the run's mode and leave the stored choice alone.
add_test(NAME shell_mode_for_one_run
         COMMAND ${CMAKE_COMMAND} -DZORVANE=$<TARGET_FILE:zorvane> -DWORK=${zv_shell_work}/mode_for_one_run
                 -P ${CMAKE_CURRENT_LIST_DIR}/mode_for_one_run.cmake)
set_tests_properties(shell_mode_for_one_run PROPERTIES ENVIRONMENT "${zv_run_env}" TIMEOUT 300 LABELS "game;headless")

# Exit code 77: xvfb-run or xdotool is missing, the test is skipped. The leak check is off
# here: a real window loads the X and GL drivers and the session bus, whose own allocations
# at exit are not the game's (the headless runs above check the game's with it on).
add_test(NAME shell_window_smoke
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/smoke_window.sh $<TARGET_FILE:zorvane> ${zv_shell_work}/window)
set_tests_properties(shell_window_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                     LABELS "game;window" RUN_SERIAL TRUE)
