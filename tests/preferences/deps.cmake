add_dependencies(${test_target} xelo)  # the screen test starts the program
