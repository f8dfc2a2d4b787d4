# Makes the manual page from tamrix.1.in for the prefix it is installed
# under: its FILES and EXAMPLES name where the example control file and
# the copyright are. Included by Packaging.cmake for the build tree, and run
# again by the install for the prefix installed to (cmake --install --prefix).
#
# Takes TAMRIX_VERSION, TAMRIX_MANUAL_SOURCE, TAMRIX_MANUAL_OUTPUT,
# TAMRIX_MANUAL_PREFIX and the doc folder CMAKE_INSTALL_DOCDIR.
set(docdir ${CMAKE_INSTALL_DOCDIR})
if(NOT IS_ABSOLUTE ${docdir})
  set(docdir ${TAMRIX_MANUAL_PREFIX}/${docdir})
endif()
set(TAMRIX_FULL_DOCDIR ${docdir})
set(TAMRIX_FULL_EXAMPLES_DIR ${docdir}/examples)
configure_file(${TAMRIX_MANUAL_SOURCE} ${TAMRIX_MANUAL_OUTPUT} @ONLY)
