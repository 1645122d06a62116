# The screen test runs the program on a virtual X screen; the player test serves a fake
# player on a private session bus of its own.
list(APPEND test_labels gui)
if(TARGET xelo)
  add_dependencies(${test_target} xelo xelo-script)
endif()
pkg_check_modules(XELO_TEST_SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_SYSTEMD)
