# make install, make uninstall and cmake --install of this build, and its
# Debian package (included from tests/e2e/CMakeLists.txt). Both install
# from the build tree, whose install manifest each rewrites, so they take
# turns.
if(TARGET tamrix)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  add_test(NAME deb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb_test.sh ${CMAKE_BINARY_DIR} ${TAMRIX_VERSION}
                   ${TAMRIX_LOADED_LIBRARIES})
  set_tests_properties(install deb PROPERTIES TIMEOUT 300 RESOURCE_LOCK build_tree_install)
endif()

# A configure without the tests, GoogleTest and Google Benchmark.
add_test(NAME configure COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/configure_test.sh ${PROJECT_SOURCE_DIR} ${TAMRIX_VERSION})
set_tests_properties(configure PROPERTIES TIMEOUT 600)
