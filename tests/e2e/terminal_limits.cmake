# The real viewer at the terminal's limits: panes beyond 255 cells, escape
# sequences of any length.
if(TARGET tamrix AND TARGET tamrix-replay)
  add_test(NAME terminal_limits_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/terminal_limits_e2e.sh $<TARGET_FILE:tamrix>
                   $<TARGET_FILE:tamrix-replay>)
  set_tests_properties(terminal_limits_e2e PROPERTIES TIMEOUT 120)
endif()
