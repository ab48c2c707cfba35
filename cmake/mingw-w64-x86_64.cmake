# Cross-building the Windows screen saver on Debian with mingw-w64: 64-bit
# only, the -posix compilers (the default ones lack std::mutex and
# std::thread, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVELLA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVELLA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVELLA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVELLA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVELLA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: no libstdc++, libgcc or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
