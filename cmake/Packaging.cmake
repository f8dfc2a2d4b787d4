# What an install puts in place, and the Debian package that CPack makes
# of it (make deb).
include(GNUInstallDirs)

# The manual page of the build tree (man build/tamrix.1), for the prefix
# configured.
set(TAMRIX_MANUAL_SOURCE ${PROJECT_SOURCE_DIR}/tamrix.1.in)
set(TAMRIX_MANUAL_OUTPUT ${CMAKE_BINARY_DIR}/tamrix.1)
set(TAMRIX_MANUAL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(${CMAKE_CURRENT_LIST_DIR}/ManualPage.cmake)

install(TARGETS tamrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed page is made again for the prefix installed to, in a file of
# that install's own (installs to two prefixes may run at once).
install(CODE "
  set(TAMRIX_VERSION ${TAMRIX_VERSION})
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  set(TAMRIX_MANUAL_SOURCE ${TAMRIX_MANUAL_SOURCE})
  set(TAMRIX_MANUAL_PREFIX \${CMAKE_INSTALL_PREFIX})
  string(MD5 install_id \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(TAMRIX_MANUAL_OUTPUT ${CMAKE_BINARY_DIR}/installed/\${install_id}/tamrix.1)
  include(${CMAKE_CURRENT_LIST_DIR}/ManualPage.cmake)
  file(INSTALL DESTINATION \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1 TYPE FILE
       FILES \${TAMRIX_MANUAL_OUTPUT})")
install(FILES samples/TAMRIX.CTL DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES packages/debian/copyright NEWS DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package of the program that the build links: its Depends from
# the shared libraries (dpkg-shlibdeps), its Recommends the packages of the
# libraries it loads at run time, by the SONAMEs it loads them by.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamrix)
set(CPACK_PACKAGE_VENDOR "The Tamrix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen viewer for message dumps in code page 866")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tamrix shows a message dump, a text file in which many mail or echo\n"
    "messages follow one another, one message at a time in a terminal. It\n"
    "walks reply threads, searches the texts of all messages, narrows the\n"
    "view to one sender, recipient or subject, and saves messages to a text\n"
    "file. Dumps in CP866, CP1251, KOI8-R or UTF-8 open, plain, compressed\n"
    "or from a pipe; the message file is never changed.")
set(CPACK_PACKAGE_VERSION ${TAMRIX_VERSION})
set(CPACK_STRIP_FILES ON)
# A pre-release sorts before its release: 0.7~b2 before 0.7.
string(REGEX REPLACE "^([0-9.]+)" "\\1~" debian_version "${TAMRIX_VERSION}")
string(REGEX REPLACE "~$" "" debian_version "${debian_version}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${debian_version})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Who maintains the package: -DTAMRIX_MAINTAINER, else DEBFULLNAME and
# DEBEMAIL as Debian's tools take them, else a stand-in that says the
# project has no address of its own.
if(NOT DEFINED TAMRIX_MAINTAINER)
  set(TAMRIX_MAINTAINER "The Tamrix developers <tamrix@tamrix.invalid>")
  if(DEFINED ENV{DEBEMAIL})
    set(TAMRIX_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAMRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The package that holds each library loaded at run time.
set(recommends "")
find_program(TAMRIX_DPKG dpkg)
foreach(soname IN LISTS TAMRIX_LOADED_LIBRARIES)
  set(owner "")
  if(TAMRIX_DPKG)
    execute_process(COMMAND ${TAMRIX_DPKG} -S "*/${CMAKE_LIBRARY_ARCHITECTURE}/${soname}"
                    OUTPUT_VARIABLE owner ERROR_QUIET)
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  endif()
  if(owner)
    list(APPEND recommends ${owner})
  else()
    message(STATUS "No Debian package found that holds ${soname}: the package will not recommend it")
  endif()
endforeach()
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

# Debian's own files, made in the staged tree: the manual page compressed,
# and the package's changelog.
string(TIMESTAMP TAMRIX_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(TAMRIX_DEBIAN_VERSION ${debian_version}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/packages/debian/changelog.in
               ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
# (CPack hands the script only the variables named CPACK_; the package
# installs under /usr whatever the configure's prefix.)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_TAMRIX_MANUAL ${CMAKE_INSTALL_MANDIR}/man1/tamrix.1)
set(CPACK_TAMRIX_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_TAMRIX_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
# CPack installs what is built already (make deb builds only the program).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
