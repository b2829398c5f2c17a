# Runs the programs a mingw-w64 build makes under wine (cmake/wine-run), as
# CMake's emulator: tests, and GoogleTest's discovery of them.
# The folders of the compiler's runtime DLLs (libstdc++, libgcc_s and
# winpthread), which every program it builds loads.
set(ORDAVIA_MINGW_DLL_DIRS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(folder "${found}" DIRECTORY)
    get_filename_component(folder "${folder}" REALPATH)
    list(APPEND ORDAVIA_MINGW_DLL_DIRS ${folder})
endforeach()
list(REMOVE_DUPLICATES ORDAVIA_MINGW_DLL_DIRS)

# Each program runs under wine, in a wine prefix of this build folder's own,
# finding the DLLs above and Qt's.
set(ORDAVIA_WINE_DLL_DIRS ${ORDAVIA_MINGW_DLL_DIRS})
if(ORDAVIA_WINDOWS_QT)
    list(APPEND ORDAVIA_WINE_DLL_DIRS ${ORDAVIA_WINDOWS_QT}/bin)
endif()
list(JOIN ORDAVIA_WINE_DLL_DIRS ":" ORDAVIA_WINE_DLL_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run --prefix ${CMAKE_BINARY_DIR}/wine --dlls ${ORDAVIA_WINE_DLL_PATH})
