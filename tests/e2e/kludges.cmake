# K in the real terminal: kludge and SEEN-BY lines hidden and shown again.
if(TARGET tamrix)
  add_test(NAME kludges_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/kludges_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(kludges_e2e PROPERTIES TIMEOUT 120)
endif()
