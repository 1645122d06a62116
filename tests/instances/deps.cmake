# The program tests start the main program, sound instance C and the script client.
add_dependencies(${test_target} xelo xelosoundC xelo-script)
# The document tests share the document and export fixtures of tests/document.
target_sources(${test_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/document/document_fixture.cpp"
               "${PROJECT_SOURCE_DIR}/tests/document/export_fixture.cpp")
# The port pane tests serve the simulated device on a pseudo-terminal.
target_link_libraries(${test_target} PRIVATE xelo_eeg_sim)
