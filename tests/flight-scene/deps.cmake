# The flight scene's libraries, and the programs its end-to-end and screen tests start.
target_link_libraries(${test_target} PRIVATE glidewave_scene xelo_platform_quartz)
add_dependencies(${test_target} glidewave xelo-script xelo-levels)
