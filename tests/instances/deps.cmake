# The program tests start the main program, sound instance C and the script client.
add_dependencies(${test_target} xelo xelosoundC xelo-script)
