# The close-box test sends real X events to the program on its own virtual screen.
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
pkg_check_modules(XELO_GRAPHS_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_GRAPHS_TEST_X)
