# The install test installs, and packages, everything the suite installs.
add_dependencies(${test_target} xelo_suite)
# Installing, packing and running the whole suite (sanitizer builds of every program) takes
# minutes on a loaded machine.
set(test_timeout 1500)
