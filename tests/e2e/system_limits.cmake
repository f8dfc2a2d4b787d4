# The real viewer under limits of the address space and of the processes
# (included from tests/e2e/CMakeLists.txt). A sanitizer's runtime alone
# takes more address space than the limit leaves.
if(TARGET tamrix AND NOT TAMRIX_SANITIZE AND NOT TAMRIX_TSAN)
  add_test(NAME system_limits_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/system_limits_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(system_limits_e2e PROPERTIES TIMEOUT 300)
endif()
