# Records a headless run with --record, plays the recording in a fresh user folder, and
# compares what both runs end with: the state the probes read and the last screen, byte for
# byte.
#   cmake -DZORVANE=... -DSCRIPT=... -DWORK=... -P record_replay.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ending "shot final\nshow state\nshow score\nshow gold\nshow tray-pieces\nshow board-pieces\nshow free-frags\nshow frames\n")
file(READ ${SCRIPT} original)
file(WRITE ${WORK}/original.txt "${original}${ending}")
# Both runs start as the same known player, as every headless run does (a user folder without a
# players file would stop at the first start's name dialog).
foreach(run 1 2)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../fixtures/shell/players.xml ${WORK}/user${run}/players.dat COPYONLY)
endforeach()

execute_process(
  COMMAND ${ZORVANE} --headless --script ${WORK}/original.txt --shots ${WORK}/shots1
          --data-dir ${WORK}/user1 --record ${WORK}/recorded.txt
  RESULT_VARIABLE result OUTPUT_VARIABLE out1 TIMEOUT 240)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the recorded run ended with ${result}:\n${out1}")
endif()

file(READ ${WORK}/recorded.txt recorded)
file(WRITE ${WORK}/replay.txt "${recorded}${ending}")
execute_process(
  COMMAND ${ZORVANE} --headless --script ${WORK}/replay.txt --shots ${WORK}/shots2 --data-dir ${WORK}/user2
  RESULT_VARIABLE result OUTPUT_VARIABLE out2 TIMEOUT 240)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the replay ended with ${result}:\n${out2}")
endif()

# The probes' lines ("state = 1", ...) of both runs.
foreach(run 1 2)
  string(REGEX MATCHALL "(state|score|gold|tray-pieces|board-pieces|free-frags|frames) = [^\n]*" state${run} "${out${run}}")
endforeach()
if(NOT state1 STREQUAL state2 OR state1 STREQUAL "")
  message(FATAL_ERROR "the replay ended elsewhere:\nrecorded run: ${state1}\nreplay:       ${state2}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/shots1/final.png ${WORK}/shots2/final.png
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the replay's last screen differs from the recorded run's")
endif()
string(FIND "${recorded}" "\nseed 0\n" seedAt)
if(seedAt LESS 0)
  message(FATAL_ERROR "the recording does not name the run's seed:\n${recorded}")
endif()
message(STATUS "replayed: ${state2}")
