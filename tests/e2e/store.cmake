# A Squish and a JAM base opened by the real program (included from
# tests/e2e/CMakeLists.txt); the bases are written by bench/gen_store.py.
if(TARGET tamrix)
  add_test(NAME store_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/store_e2e.sh $<TARGET_FILE:tamrix>
                   ${CMAKE_SOURCE_DIR}/bench/gen_store.py)
  set_tests_properties(store_e2e PROPERTIES TIMEOUT 120)
endif()
