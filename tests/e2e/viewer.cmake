# The viewer itself in a real terminal, compared with its headless replay.
if(TARGET tamrix AND TARGET tamrix-replay)
  add_test(NAME viewer_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/viewer_e2e.sh $<TARGET_FILE:tamrix>
                   $<TARGET_FILE:tamrix-replay>)
  set_tests_properties(viewer_e2e PROPERTIES TIMEOUT 300)
endif()

# Sparse files of 20 GB: the Loading box and Esc while no message is complete.
if(TARGET tamrix)
  add_test(NAME huge_e2e COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/huge_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(huge_e2e PROPERTIES TIMEOUT 120)
endif()
