# Runs one headless script of the game in a fresh user folder and checks what every run must
# leave behind: exit code 0 (every expectation held), options.cfg saved and the game log.
#   cmake -DZORVANE=... -DSCRIPT=... -DWORK=... -P run_headless.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${ZORVANE} --headless --script ${SCRIPT} --shots ${WORK}/shots --data-dir ${WORK}/user
  RESULT_VARIABLE result
  TIMEOUT 240)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zorvane --headless --script ${SCRIPT} ended with ${result}")
endif()
foreach(f options.cfg Zorvane.log temp/game.zxc)
  if(NOT EXISTS ${WORK}/user/${f})
    message(FATAL_ERROR "the run left no ${f} in its user folder")
  endif()
endforeach()
