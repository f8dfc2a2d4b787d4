# The contents list and a prompt in a real terminal that changes its size.
if(TARGET tamrix AND TARGET tamrix-replay)
  add_test(NAME resize_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/resize_e2e.sh $<TARGET_FILE:tamrix>
                   $<TARGET_FILE:tamrix-replay>)
  set_tests_properties(resize_e2e PROPERTIES TIMEOUT 120)
endif()
