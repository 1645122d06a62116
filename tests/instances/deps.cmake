# The program tests start the main program, sound instance C and the script client.
add_dependencies(${test_target} xelo xelosoundC xelo-script)
# The document tests share the document and export fixtures of tests/document.
target_sources(${test_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/document/document_fixture.cpp"
               "${PROJECT_SOURCE_DIR}/tests/document/export_fixture.cpp")
# Tests that need the set-ups and the allocator as a fresh process has them: earlier tests of
# the program leave MIDI set-ups and lazily made buffers behind. CTest runs each alone; the
# whole run leaves them out.
set(whole_filter "InstanceDocument.MainNoteReadByTheInstance:InstanceDocument.InstanceNoteReadByTheMainBuild:InstanceMidiTest.SendTicksOfBothEnginesAllocateNothing")
# The port pane tests serve the simulated device on a pseudo-terminal.
target_link_libraries(${test_target} PRIVATE xelo_eeg_sim)
