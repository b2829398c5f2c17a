# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX threads
# variant, whose runtime has std::thread and std::mutex), and runs what it
# builds under wine. Qt for Windows is found at ORDAVIA_WINDOWS_QT, when it
# is given.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORDAVIA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORDAVIA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORDAVIA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORDAVIA_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the target's folders only, never
# from the machine's own; programs (moc, rcc) are the machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${ORDAVIA_MINGW_TRIPLET})
if(ORDAVIA_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${ORDAVIA_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORDAVIA_WINDOWS_QT)

# Programs built here run under wine (the rest is not needed to build Qt, and
# changes to it leave the cached Qt alone).
include(${CMAKE_CURRENT_LIST_DIR}/WineEmulator.cmake)
