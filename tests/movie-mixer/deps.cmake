# The movie-frame view and the movie mixer belong to the switch panel's subsystem and run
# on the movie layer; the screen tests run the program on a virtual X screen.
list(APPEND test_labels switch-panel media gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo xelo-script)
endif()
