# The movie layer's tests also run under the media label.
list(APPEND test_labels media)
# The recording writer's tests read the files back through FFmpeg as well.
pkg_check_modules(XELO_TEST_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
target_link_libraries(${test_target} PRIVATE PkgConfig::XELO_TEST_FFMPEG)
