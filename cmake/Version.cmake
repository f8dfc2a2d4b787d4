# The release, named once: project()'s VERSION (numbers only, as CMake
# takes them) and the pre-release suffix after it. TAMRIX_VERSION ("0.7b2")
# is what the program, the manual page and the package show.
set(TAMRIX_PRERELEASE b2)  # the second beta; empty for the release itself
set(TAMRIX_VERSION ${PROJECT_VERSION}${TAMRIX_PRERELEASE})

# The program takes it from a header made here; every target sees it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/tamrix_version.h.in
               ${CMAKE_BINARY_DIR}/generated/tamrix_version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
