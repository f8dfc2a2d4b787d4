# The command line's exit statuses and texts (included from tests/e2e/CMakeLists.txt).
if(TARGET tamrix)
  add_test(NAME command_line_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_e2e.sh $<TARGET_FILE:tamrix>
                   ${TAMRIX_VERSION} ${CMAKE_BINARY_DIR}/tamrix.1)
  set_tests_properties(command_line_e2e PROPERTIES TIMEOUT 120)
endif()
