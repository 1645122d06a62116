# Libraries only the benchmarks use. FFTW is the yardstick the analysis kernel is
# measured against; the program itself never links it.
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
foreach(name analysis_fft analysis_tick)
  if(TARGET bench_${name})
    target_link_libraries(bench_${name} PRIVATE PkgConfig::FFTW3)
  endif()
endforeach()
# The idle benchmark runs the program itself.
if(TARGET bench_idle AND TARGET xelo)
  target_compile_definitions(bench_idle PRIVATE XELO_PROGRAM="$<TARGET_FILE:xelo>")
  add_dependencies(bench_idle xelo)
endif()
# The screen host's benchmark runs the program on a virtual screen under a window manager.
if(TARGET bench_screen_host AND TARGET xelo)
  target_compile_definitions(bench_screen_host PRIVATE XELO_PROGRAM="$<TARGET_FILE:xelo>"
                             XELO_WINDOW_MANAGER_SCRIPT="${PROJECT_SOURCE_DIR}/tests/support/with-window-manager.sh")
  target_link_libraries(bench_screen_host PRIVATE xelo_test_output)  # its paths reach the shell quoted
  add_dependencies(bench_screen_host xelo)
endif()
# The flight scene's frame draws what the glidewave program draws.
if(TARGET bench_flight_scene)
  target_link_libraries(bench_flight_scene PRIVATE glidewave_scene)
endif()
# The phone's link benchmark runs the phone companion's core.
foreach(name phone_link phone_mesh)
  if(TARGET bench_${name})
    target_link_libraries(bench_${name} PRIVATE pulvane_core)
  endif()
endforeach()
# The sound-file benchmark writes the FLAC files it reads.
if(TARGET bench_sound_file)
  pkg_check_modules(XELO_BENCH_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  target_link_libraries(bench_sound_file PRIVATE PkgConfig::XELO_BENCH_SNDFILE)
endif()
# The tremolo plug-in's kernel, built in as the plug-in's tests build it.
if(TARGET bench_plugin_tremolo)
  target_sources(bench_plugin_tremolo PRIVATE ${PROJECT_SOURCE_DIR}/plugin/lorix.cpp
                 ${PROJECT_SOURCE_DIR}/plugin/level_observer.cpp)
endif()
