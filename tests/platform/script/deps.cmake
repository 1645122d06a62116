# The player test serves a silent player on a private session bus of its own; the script
# bus test also runs the command-line client.
pkg_check_modules(XELO_TEST_SYSTEMD_SCRIPT REQUIRED IMPORTED_TARGET libsystemd)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_SYSTEMD_SCRIPT)
if(TARGET xelo-script)
  add_dependencies(${test_target} xelo-script)
endif()
