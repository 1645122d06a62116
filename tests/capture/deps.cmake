# The audio channel's tests host the plug-ins of tests/lv2-plugins.
add_dependencies(${test_target} xelo_test_lv2)
# The capture engine's tests also run under the video label.
list(APPEND test_labels video)
# The recorded movies' sound is read back through FFmpeg.
pkg_check_modules(XELO_TEST_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_FFMPEG)
