# The sound-file tests write the compressed files they read back.
pkg_check_modules(XELO_TEST_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_SNDFILE)
