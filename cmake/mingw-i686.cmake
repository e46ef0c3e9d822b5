# Cross build of the 32-bit Windows program with mingw-w64 (posix thread model,
# needed by GoogleTest and std::mutex), linked statically so the exe stands alone.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)

# The test programs run under Wine.
find_program(WINE_PROGRAM wine)
if(WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
