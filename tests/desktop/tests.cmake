# The desktop files: both validators on the sources, and an install into a DESTDIR whose
# files are checked and whose game is started from there.
set(zv_desktop ${PROJECT_SOURCE_DIR}/desktop)
find_program(ZV_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(ZV_APPSTREAMCLI appstreamcli)
# A validator that is not installed skips its test (scripts/install-deps.sh installs both).
foreach(check desktop_file appstream)
  if(check STREQUAL "desktop_file")
    set(tool ${ZV_DESKTOP_FILE_VALIDATE})
    set(args ${zv_desktop}/${ZV_APP_ID}.desktop)
  else()
    set(tool ${ZV_APPSTREAMCLI})
    set(args validate --no-net ${zv_desktop}/${ZV_APP_ID}.metainfo.xml)
  endif()
  if(tool)
    add_test(NAME desktop_validate_${check} COMMAND ${tool} ${args})
  else()
    add_test(NAME desktop_validate_${check}
             COMMAND ${CMAKE_COMMAND} -E echo "validator not installed (run scripts/install-deps.sh)")
    set_tests_properties(desktop_validate_${check} PROPERTIES SKIP_REGULAR_EXPRESSION "not installed")
  endif()
endforeach()

add_test(NAME desktop_install
  COMMAND ${CMAKE_COMMAND}
          -DBUILD_DIR=${CMAKE_BINARY_DIR} -DDEST=${CMAKE_BINARY_DIR}/install-test
          -DPREFIX=${CMAKE_INSTALL_PREFIX} -DBINDIR=${CMAKE_INSTALL_BINDIR}
          -DDATADIR=${CMAKE_INSTALL_DATADIR} -DMANDIR=${CMAKE_INSTALL_MANDIR}
          -DAPP_ID=${ZV_APP_ID} -DVERSION=${PROJECT_VERSION}
          -DDESKTOP_FILE_VALIDATE=${ZV_DESKTOP_FILE_VALIDATE}
          -P ${CMAKE_CURRENT_LIST_DIR}/install_check.cmake)
set_tests_properties(desktop_install PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    TIMEOUT 300)
