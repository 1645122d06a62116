target_link_libraries(${test_target} PRIVATE xelo_gui)
target_include_directories(${test_target} SYSTEM PRIVATE /usr/include/imgui)
add_dependencies(${test_target} xelo)  # the screen test starts the program
