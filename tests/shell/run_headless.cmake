# Runs one headless script of the game in a fresh user folder and checks what every run must
# leave behind: exit code 0 (every expectation held), options.cfg saved, the game log and the
# working archive. With -DAGAIN=1 the script runs a second time in the same folder, and the
# working archive must have been installed by the first run only. With -DNEXT=SCRIPT2 the
# second run plays that script instead (a restart that finds what the first run saved).
# With -DEXPECT_FILES="a;b" those files must be in the user folder after the runs.
#   cmake -DZORVANE=... -DSCRIPT=... -DWORK=... [-DAGAIN=1 [-DNEXT=...]] [-DUSER_FILES=DIR]
#         [-DEXPECT_FILES=...] -P run_headless.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A script that needs files of its own in the user folder (options with the debug keys of
# DebugMode 806, extra title buttons, stored settings) has them beside it as NAME.options.cfg,
# NAME.AddLogo.xml and NAME.settings.ini.
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_name ${SCRIPT} NAME_WE)
foreach(own options.cfg AddLogo.xml settings.ini)
  if(EXISTS ${script_dir}/${script_name}.${own})
    configure_file(${script_dir}/${script_name}.${own} ${WORK}/user/${own} COPYONLY)
  endif()
endforeach()
# A script that starts with level packs of its own has them beside it in the folder
# NAME.levelspacks; they are the user folder's "levelspacks" when the game starts.
if(IS_DIRECTORY ${script_dir}/${script_name}.levelspacks)
  file(COPY ${script_dir}/${script_name}.levelspacks/ DESTINATION ${WORK}/user/levelspacks)
endif()
# -DUSER_FILES=DIR: the files of DIR are copied into the user folder first (packs for the
# level-pack runs). -DPACK_TOOL=zorvane-tool -DPACK_OUT=NAME.xml -DPACK_LEVELS=a.xml|b.xml:
# the tool makes the pack levelspacks/NAME.xml of the user folder from those level files.
if(USER_FILES)
  file(COPY ${USER_FILES}/ DESTINATION ${WORK}/user)
endif()
if(PACK_TOOL)
  file(MAKE_DIRECTORY ${WORK}/user/levelspacks)
  string(REPLACE "|" ";" PACK_LEVELS "${PACK_LEVELS}")
  execute_process(
    COMMAND ${PACK_TOOL} pack-level ${WORK}/user/levelspacks/${PACK_OUT} ${PACK_LEVELS} --author "Zorvane tests"
    RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "zorvane-tool pack-level ended with ${packed}")
  endif()
endif()
# Every run but a first start (-DFIRST_START=1, which asks the name) finds the player "Player":
# the one of NAME.players.xml beside the script when there is one (a player further on in the
# campaign, one who sees hints), else the common one unless USER_FILES brought a players file.
if(NOT FIRST_START)
  if(EXISTS ${script_dir}/${script_name}.players.xml)
    configure_file(${script_dir}/${script_name}.players.xml ${WORK}/user/players.dat COPYONLY)
  elseif(NOT EXISTS ${WORK}/user/players.dat)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/../fixtures/shell/players.xml ${WORK}/user/players.dat COPYONLY)
  endif()
endif()
set(runs 1)
if(AGAIN)
  set(runs 2)
endif()
foreach(run RANGE 1 ${runs})
  set(script ${SCRIPT})
  if(run EQUAL 2 AND NEXT)
    set(script ${NEXT})
  endif()
  execute_process(
    COMMAND ${ZORVANE} --headless --script ${script} --shots ${WORK}/shots --data-dir ${WORK}/user
    RESULT_VARIABLE result
    TIMEOUT 240)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run}: zorvane --headless --script ${script} ended with ${result}")
  endif()
endforeach()
# -DKEPT=NAME: the file NAME of USER_FILES must be in the user folder unchanged after the run.
if(KEPT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${USER_FILES}/${KEPT} ${WORK}/user/${KEPT}
                  RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "${KEPT} was changed or removed by the run")
  endif()
endif()
foreach(f options.cfg Zorvane.log temp/game.zxc ${EXPECT_FILES})
  if(NOT EXISTS ${WORK}/user/${f})
    message(FATAL_ERROR "the run left no ${f} in its user folder")
  endif()
endforeach()
if(AGAIN)
  file(STRINGS ${WORK}/user/Zorvane.log installs REGEX "Game archive installed")
  file(STRINGS ${WORK}/user/Zorvane.log closes REGEX "Game closed[.]")
  list(LENGTH installs installCount)
  list(LENGTH closes closeCount)
  if(NOT installCount EQUAL 1 OR NOT closeCount EQUAL 2)
    message(FATAL_ERROR "two runs in one folder: ${installCount} installs (want 1), ${closeCount} closes (want 2; the log is appended)")
  endif()
endif()
