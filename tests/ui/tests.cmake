# ui_tests also drives the fixture interface through the headless display of platform/.
if(TARGET ui_tests AND TARGET zv_platform)
  target_link_libraries(ui_tests PRIVATE zv_platform)
endif()
