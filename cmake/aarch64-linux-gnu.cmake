# Cross-building for 64-bit ARM (aarch64) with Debian's cross compiler
# (g++-aarch64-linux-gnu) against the arm64 development packages, which
# dpkg --add-architecture arm64 lets apt install beside the machine's own.
# The test programs run under qemu-user, also when ctest discovers them.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian keeps each architecture's libraries in /usr/lib/<triplet>, its
# pkg-config files beside them.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The test programs run on the arm64 packages' own loader and libraries
# (/lib/ld-linux-aarch64.so.1, /lib/aarch64-linux-gnu), the ones the arm64
# libraries they link were built with. The cross compiler's tree
# (/usr/aarch64-linux-gnu) holds a loader from another build of the same C
# library whose private tables have another layout: with it as qemu's
# prefix, that loader meets the arm64 libc.so.6 from the system's library
# cache, and the first thread a program starts never does (libc walks its
# cache of thread stacks at the wrong place, for ever).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
