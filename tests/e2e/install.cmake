# make install and make uninstall of this build's program and the manual page
# into a scratch DESTDIR (included from tests/e2e/CMakeLists.txt).
if(TARGET tamrix)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_SOURCE_DIR}
                   $<TARGET_FILE:tamrix>)
  set_tests_properties(install PROPERTIES TIMEOUT 120)
endif()
