# The install test installs, and packages, everything the suite installs.
add_dependencies(${test_target} xelo_suite)
