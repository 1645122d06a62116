# The capture window's tests also run under the video and gui labels.
list(APPEND test_labels video gui)
# The screen test runs the program on a virtual X screen.
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
# The effects sheet lists the plug-ins of tests/lv2-plugins.
add_dependencies(${test_target} xelo_test_lv2)
