# The screen test runs the program on a virtual X screen.
list(APPEND test_labels gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
