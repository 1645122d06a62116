# The tests host the plug-ins of tests/lv2-plugins.
add_dependencies(${test_target} xelo_test_lv2)
