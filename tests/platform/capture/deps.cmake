# The X11 tests make windows and drive the pointer and keys of their own virtual screen.
pkg_check_modules(XELO_TEST_XTST REQUIRED IMPORTED_TARGET x11 xtst xcomposite)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_XTST)
