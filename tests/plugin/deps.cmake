# The unit and its observer, built into the test program (with the test build's flags);
# the lv2ls and lv2apply tests run the bundles of plugin/.
target_sources(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/plugin/lorix.cpp ${PROJECT_SOURCE_DIR}/plugin/level_observer.cpp)
add_dependencies(${test_target} xelo_lorix_bundles)
target_compile_definitions(${test_target} PRIVATE XELO_LORIX_LV2_PATH="${XELO_LORIX_LV2_PATH}")
pkg_check_modules(XELO_TEST_PLUGIN_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_PLUGIN_SNDFILE)
# The bus test posts levels with xelo-levels.
add_dependencies(${test_target} xelo-levels)
# The lilv test loads the bundles as a plain LV2 host does.
pkg_check_modules(XELO_TEST_PLUGIN_LILV REQUIRED IMPORTED_TARGET lilv-0)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_PLUGIN_LILV)
