# Messages in code pages of their own in the real program (included from
# tests/e2e/CMakeLists.txt).
if(TARGET tamrix)
  add_test(NAME pages_e2e COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pages_e2e.sh $<TARGET_FILE:tamrix>)
  set_tests_properties(pages_e2e PROPERTIES TIMEOUT 120)
endif()
