# --windowed and --fullscreen act for their run only: the game starts in the mode asked for,
# and "options.cfg" keeps the stored FullScreenMode when the game closes.
#   cmake -DZORVANE=... -DWORK=... -P mode_for_one_run.cmake
file(REMOVE_RECURSE ${WORK})
foreach(case "--windowed;1;no" "--fullscreen;0;yes")
  list(GET case 0 flag)
  list(GET case 1 stored)
  list(GET case 2 shown)
  set(user ${WORK}/${flag}/user)
  file(MAKE_DIRECTORY ${user})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../fixtures/shell/players.xml ${user}/players.dat COPYONLY)
  file(WRITE ${user}/options.cfg "[Options]\r\nFullScreenMode=${stored}\r\n")
  file(WRITE ${WORK}/${flag}/script.txt "wait 300\nexpect top-form WTitle\nexpect fullscreen ${shown}\nclick @WTitle_BQuit\n")
  execute_process(COMMAND ${ZORVANE} ${flag} --headless --script ${WORK}/${flag}/script.txt --data-dir ${user}
                  RESULT_VARIABLE result TIMEOUT 240)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zorvane ${flag} with FullScreenMode=${stored} ended with ${result}")
  endif()
  file(READ ${user}/options.cfg options)
  if(NOT options MATCHES "FullScreenMode=${stored}[\r\n]")
    message(FATAL_ERROR "zorvane ${flag} changed the stored FullScreenMode=${stored}:\n${options}")
  endif()
endforeach()
