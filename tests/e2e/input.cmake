# Streams, compressed dumps, code pages and names in the locale (included
# from tests/e2e/CMakeLists.txt).
if(TARGET tamrix)
  add_test(NAME input_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/input_e2e.sh $<TARGET_FILE:tamrix>
                   ${TAMRIX_ARCHIVE_LIBRARY} ${TAMRIX_ZLIB_LIBRARY})
  set_tests_properties(input_e2e PROPERTIES TIMEOUT 240)
endif()
