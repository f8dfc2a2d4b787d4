# The libraries the viewer is built with, and the GoogleTest of the tests.
# All are looked for before any is used, and whatever is missing is named
# in one error by the Debian packages that hold it: the packages/*.txt line
# whose second word is what is looked for here.

# The package of packages/*.txt that lists what (a pkg-config module, a
# header, a CMake package), in variable.
function(tamrix_debian_package what variable)
  file(GLOB lists ${PROJECT_SOURCE_DIR}/packages/*.txt)
  foreach(list IN LISTS lists)
    file(STRINGS ${list} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^# \t]+)[ \t]+([^ \t]+)$" AND CMAKE_MATCH_2 STREQUAL what)
        set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  message(FATAL_ERROR "packages/*.txt lists no package for ${what}")
endfunction()

set(missing_packages "")
macro(tamrix_missing what)
  tamrix_debian_package(${what} package)
  list(APPEND missing_packages ${package})
endmacro()

find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
  if(NOT NCURSESW_FOUND)
    tamrix_missing(ncursesw)
  endif()
  pkg_check_modules(LIBARCHIVE IMPORTED_TARGET libarchive)
  if(NOT LIBARCHIVE_FOUND)
    tamrix_missing(libarchive)
  endif()
else()
  tamrix_missing(pkg-config)
endif()
# The codecs: each library found with its header.
set(codec_libraries ZLIB z zlib.h BZIP2 bz2 bzlib.h LZMA lzma lzma.h ZSTD zstd zstd.h)
set(codecs "")
while(codec_libraries)
  list(POP_FRONT codec_libraries codec library header)
  find_library(TAMRIX_${codec}_LIBRARY_FILE NAMES ${library})
  find_path(TAMRIX_${codec}_LIBRARY_INCLUDE NAMES ${header})
  if(NOT TAMRIX_${codec}_LIBRARY_FILE OR NOT TAMRIX_${codec}_LIBRARY_INCLUDE)
    tamrix_missing(${header})
  endif()
  list(APPEND codecs ${codec})
endwhile()
if(BUILD_TESTING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    tamrix_missing(GTest)
  endif()
endif()
if(missing_packages)
  list(REMOVE_DUPLICATES missing_packages)
  list(JOIN missing_packages " " missing_packages)
  message(FATAL_ERROR "Libraries missing; on Debian or Ubuntu they come with:\n"
                      "  apt-get install ${missing_packages}\n"
                      "(make run and make test install them; -DBUILD_TESTING=OFF "
                      "builds the viewer without GoogleTest.)")
endif()

set(curses_archives "")
if(TAMRIX_STATIC_LINK)
  set(curses_libraries ${NCURSESW_STATIC_LIBRARIES})
  list(FILTER curses_libraries INCLUDE REGEX "curses|tinfo")
  foreach(library IN LISTS curses_libraries)
    find_library(archive_${library} NAMES lib${library}.a HINTS ${NCURSESW_STATIC_LIBRARY_DIRS})
    list(APPEND curses_archives ${archive_${library}})
  endforeach()
endif()
if(curses_archives AND NOT curses_archives MATCHES "NOTFOUND")
  target_include_directories(tamrix_platform SYSTEM PUBLIC ${NCURSESW_INCLUDE_DIRS})
  target_compile_options(tamrix_platform PUBLIC ${NCURSESW_CFLAGS_OTHER})
  target_link_libraries(tamrix_platform PUBLIC ${curses_archives})
else()
  target_link_libraries(tamrix_platform PUBLIC PkgConfig::NCURSESW)
endif()

# Compressed dumps are read through the codecs' own libraries (gzip, bzip2,
# xz, zstd) and libarchive's lz4 filter. The program loads each library when
# it first meets a dump of its format (libarchive and the libraries it needs
# cost about a millisecond on every start), so the build takes only their
# headers, and the names to load: the SONAMEs of the libraries found here,
# each in the variable the program takes it from and in
# TAMRIX_LOADED_LIBRARIES, for the package's Recommends.
set(TAMRIX_LOADED_LIBRARIES "")
function(tamrix_library_soname variable library_file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library_file}
                  OUTPUT_VARIABLE headers RESULT_VARIABLE objdump_status)
  if(NOT headers MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no SONAME in ${library_file} (${objdump_status})")
  endif()
  target_compile_definitions(tamrix_input PRIVATE ${variable}="${CMAKE_MATCH_1}")
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(TAMRIX_LOADED_LIBRARIES ${TAMRIX_LOADED_LIBRARIES} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
list(FILTER LIBARCHIVE_LINK_LIBRARIES INCLUDE REGEX "libarchive")
tamrix_library_soname(TAMRIX_ARCHIVE_LIBRARY ${LIBARCHIVE_LINK_LIBRARIES})
target_include_directories(tamrix_input PRIVATE ${LIBARCHIVE_INCLUDE_DIRS})
foreach(codec IN LISTS codecs)
  target_include_directories(tamrix_input PRIVATE ${TAMRIX_${codec}_LIBRARY_INCLUDE})
  tamrix_library_soname(TAMRIX_${codec}_LIBRARY ${TAMRIX_${codec}_LIBRARY_FILE})
endforeach()
target_link_libraries(tamrix_platform PUBLIC ${CMAKE_DL_LIBS})
