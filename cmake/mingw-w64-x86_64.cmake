# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, whose
# C++ runtime has std::thread and std::mutex), for the game and for SDL alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRENOL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRENOL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRENOL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BRENOL_MINGW}-windres)
# A prefix of cross-built libraries (tools/windows-sdl's) may be given on the command line.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BRENOL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
