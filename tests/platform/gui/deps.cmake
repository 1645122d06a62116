target_link_libraries(${test_target} PRIVATE xelo_gui)
target_include_directories(${test_target} SYSTEM PRIVATE /usr/include/imgui)
add_dependencies(${test_target} xelo)  # the screen test starts the program
# The screen tests look at the program's windows through the X server.
pkg_check_modules(XELO_GUI_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_GUI_TEST_X)
