# The host window hosts the plug-ins of tests/lv2-plugins; the screen test runs the program.
add_dependencies(${test_target} xelo_test_lv2)
list(APPEND test_labels gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
