# Where each dump was left, kept between runs in the real terminal.
if(TARGET tamrix)
  add_test(NAME state_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/state_e2e.sh $<TARGET_FILE:tamrix>
                   ${CMAKE_SOURCE_DIR}/samples/sample.msg)
  set_tests_properties(state_e2e PROPERTIES TIMEOUT 120)
endif()
