# The movie window, the movie-frame view and the movie mixer run on the movie layer; the
# screen tests run the program on a virtual X screen.
list(APPEND test_labels media gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo xelo-script)
endif()
