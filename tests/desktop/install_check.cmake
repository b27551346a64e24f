# Installs the build into DEST (as DESTDIR) and checks that every file a desktop needs is in
# its usual place; then starts the installed game headless from there until its title shows.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST} ${CMAKE_COMMAND} --install ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(root ${DEST}${PREFIX})
set(expected
    ${BINDIR}/zorvane
    ${BINDIR}/zorvane-tool
    ${DATADIR}/zorvane/game.zxc
    ${DATADIR}/zorvane/lng/enu_1.lng
    ${DATADIR}/zorvane/lng/enu_levels.lng
    ${DATADIR}/zorvane/lng/ger_2.lng
    ${DATADIR}/zorvane/lng/rus_3.lng
    ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${MANDIR}/man6/zorvane.6
    ${MANDIR}/man1/zorvane-tool.1)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(missing "")
foreach(f ${expected})
  if(NOT EXISTS ${root}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed under ${root}: ${missing}")
endif()

# Each icon is a PNG of its own size (bytes 16..23 of a PNG are its width and height).
foreach(size 16 24 32 48 64 128 256)
  file(READ ${root}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png head LIMIT 24 HEX)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING ${hex_size} 2 -1 hex_size)
  string(LENGTH ${hex_size} n)
  while(n LESS 8)
    string(PREPEND hex_size "0")
    math(EXPR n "${n} + 1")
  endwhile()
  string(SUBSTRING ${head} 0 16 magic)
  string(SUBSTRING ${head} 32 16 dims)
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL "${hex_size}${hex_size}")
    message(FATAL_ERROR "icon ${size}x${size} is not a PNG of that size (${magic} ${dims})")
  endif()
endforeach()

# The manual pages name the version and the data folder that was configured.
file(READ ${root}/${MANDIR}/man6/zorvane.6 page)
if(page MATCHES "@[A-Z_]+@" OR NOT page MATCHES "Zorvane ${VERSION}" OR NOT page MATCHES "share/zorvane")
  message(FATAL_ERROR "zorvane.6 was not filled in")
endif()
# The newest release of the AppStream file is this version.
file(READ ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml meta)
string(REGEX MATCH "<release version=\"([^\"]+)\"" release "${meta}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the metainfo's newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/${DATADIR}/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed desktop file: ${out}")
  endif()
endif()
# The installed game finds its data beside it (../share/zorvane) and, for a new user, asks the
# player's name over its title.
set(user ${DEST}/user)
file(MAKE_DIRECTORY ${user})
file(WRITE ${DEST}/title.txt "wait 300\nexpect top-form WYourName\n")
execute_process(COMMAND ${root}/${BINDIR}/zorvane --headless --script ${DEST}/title.txt --data-dir ${user}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not reach its title (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${root}/${BINDIR}/zorvane-tool list ${root}/${DATADIR}/zorvane/game.zxc
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed zorvane-tool cannot list the installed archive: ${err}")
endif()
message(STATUS "installed and started from ${root}")
