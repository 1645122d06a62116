target_link_libraries(${test_target} PRIVATE pulvane_core)
# The program tests start the phone, and the end-to-end test the desktop and its tools too.
add_dependencies(${test_target} pulvane)
foreach(program xelo xelo-script)
  if(TARGET ${program})
    add_dependencies(${test_target} ${program})
  endif()
endforeach()
# The display test clicks the program's window through the X server.
pkg_check_modules(XELO_PHONE_TEST_X REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_PHONE_TEST_X)
