# tools_tests reads what the tools make through the tools' own libraries: the level
# descriptions of content/levels (levelgen), the sound and music sources (soundgen),
# docs/levels.md read back (levelstats) and the campaign expander's output against content/
# (campaigngen).
foreach(lib zv_levelgen zv_soundgen_lib zv_levelstats zv_campaigngen)
  if(TARGET tools_tests AND TARGET ${lib})
    target_link_libraries(tools_tests PRIVATE ${lib})
  endif()
endforeach()
