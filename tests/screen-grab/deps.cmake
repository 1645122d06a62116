# The screen test runs the program on a virtual X screen.
list(APPEND test_labels gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
# The window test clicks a window through the X server.
pkg_check_modules(XELO_GRAB_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_GRAB_TEST_X)
