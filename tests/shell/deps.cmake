# The program tests start xelo and xelo-script; the program-file test looks for the sound
# instances and the flight scene where the build puts them.
add_dependencies(${test_target} xelo xelo-script xelosoundC glidewave)
# The input event monitor's test moves the pointer of its own virtual screen.
pkg_check_modules(XELO_SHELL_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_SHELL_TEST_X)
