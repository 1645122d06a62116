# The capture window's tests also run under the video and gui labels.
list(APPEND test_labels video gui)
# The screen test runs the program on a virtual X screen.
if(TARGET xelo)
  add_dependencies(${test_target} xelo)
endif()
# The effects sheet lists the plug-ins of tests/lv2-plugins.
add_dependencies(${test_target} xelo_test_lv2)
# The recorded movies' sound is read back through FFmpeg.
pkg_check_modules(XELO_TEST_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_FFMPEG)
