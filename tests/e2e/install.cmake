# make install, make uninstall and cmake --install of this build's program,
# the manual page and the example control file into a scratch DESTDIR
# (included from tests/e2e/CMakeLists.txt).
if(TARGET tamrix)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_SOURCE_DIR}
                   $<TARGET_FILE:tamrix> ${CMAKE_BINARY_DIR})
  set_tests_properties(install PROPERTIES TIMEOUT 120)
endif()

# A configure without the tests, GoogleTest and Google Benchmark.
add_test(NAME configure COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/configure_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(configure PROPERTIES TIMEOUT 600)
