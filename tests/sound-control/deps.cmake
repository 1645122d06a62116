# The host window hosts the plug-ins of tests/lv2-plugins; the screen test runs the program.
add_dependencies(${test_target} xelo_test_lv2)
list(APPEND test_labels gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
# The drop test is a drag-and-drop source on its own virtual screen.
pkg_check_modules(XELO_SOUND_CONTROL_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_SOUND_CONTROL_TEST_X)
