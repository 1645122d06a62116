target_link_libraries(${test_target} PRIVATE pulvane_core)
add_dependencies(${test_target} pulvane)  # the program tests start it
# The display test clicks the program's window through the X server.
pkg_check_modules(XELO_PHONE_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_PHONE_TEST_X)
