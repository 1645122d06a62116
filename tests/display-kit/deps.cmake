# The drawer window on a real screen: a small program the Xvfb test starts.
add_executable(display_kit_screen ${CMAKE_CURRENT_LIST_DIR}/screen/drawer_screen.cpp)
xelo_warnings(display_kit_screen)
target_link_libraries(display_kit_screen PRIVATE xelo_desktop xelo_gui)
add_dependencies(${test_target} display_kit_screen)
target_compile_definitions(${test_target} PRIVATE
                           XELO_DISPLAY_KIT_SCREEN="$<TARGET_FILE:display_kit_screen>")
# The picture tests write a JPEG of their own.
pkg_check_modules(XELO_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_JPEG)
