# tools_tests also checks the level descriptions of content/levels through the generator's
# reader (tools/levelgen), so it links that library.
if(TARGET tools_tests AND TARGET zv_levelgen)
  target_link_libraries(tools_tests PRIVATE zv_levelgen)
endif()
# ... and the sound and music generator (tools/soundgen), whose sources it reads too.
if(TARGET tools_tests AND TARGET zv_soundgen_lib)
  target_link_libraries(tools_tests PRIVATE zv_soundgen_lib)
endif()
# ... and the level measurer's library (tools/levelstats), which reads docs/levels.md back.
if(TARGET tools_tests AND TARGET zv_levelstats)
  target_link_libraries(tools_tests PRIVATE zv_levelstats)
endif()
# ... and the campaign expander (tools/campaigngen), whose output must match content/.
if(TARGET tools_tests AND TARGET zv_campaigngen)
  target_link_libraries(tools_tests PRIVATE zv_campaigngen)
endif()
