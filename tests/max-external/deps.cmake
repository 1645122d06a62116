# The two libraries with the host globals, a C11 translation unit that includes only quarmix.h, and the test
# host whose report is compared with the stored one.
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/header_c11.c
               ${PROJECT_SOURCE_DIR}/max-external/host/host_globals.c)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/header_c11.c PROPERTIES COMPILE_OPTIONS "-std=c11;-pedantic")
target_link_libraries(${test_target} PRIVATE quarlo quarmix xelo_spectral)
add_dependencies(${test_target} quar-host)
target_compile_definitions(${test_target} PRIVATE QUAR_HOST="$<TARGET_FILE:quar-host>"
                           QUAR_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}")
