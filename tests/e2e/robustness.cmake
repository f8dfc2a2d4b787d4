# The real viewer under terminal faults: resizes, fatal signals, hostile bytes.
if(TARGET tamrix)
  add_test(NAME robustness_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/robustness_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(robustness_e2e PROPERTIES TIMEOUT 180)
endif()
