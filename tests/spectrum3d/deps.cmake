# The "WaterfallBS Window"'s screen test runs the program on a virtual X screen.
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
# The waterfalls side by side render through the offscreen GUI.
target_link_libraries(${test_target} PRIVATE xelo_gui)
