# The program tests start xelo and xelo-script.
add_dependencies(${test_target} xelo xelo-script)
