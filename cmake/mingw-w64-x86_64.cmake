# Cross-compiles serigen.exe for 64-bit Windows with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Where wine is installed, serigen.exe runs under it during the build, which
# makes the PowerShell completion script by running the program.
find_program(SERIGEN_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(SERIGEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERIGEN_WINE})
endif()
