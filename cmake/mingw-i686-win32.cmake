# Cross build of the product itself, keldprep.exe, with mingw-w64's win32
# thread model: the runtime then uses no POSIX-thread layer, whose imports
# (GetTickCount64, AddVectoredExceptionHandler) do not exist on Windows 2000.
# Linked statically so the exe stands alone. The tests keep the posix model
# (cmake/mingw-i686.cmake) for GoogleTest and their own threads.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
