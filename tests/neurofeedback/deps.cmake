# The protocol windows' screen test runs the program on a virtual X screen.
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
