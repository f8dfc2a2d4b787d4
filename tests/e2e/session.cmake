# The real viewer and its terminal: signals, refused terminals, hang-ups,
# suspend and resume.
if(TARGET tamrix)
  add_test(NAME session_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/session_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(session_e2e PROPERTIES TIMEOUT 240)
endif()
