# Run by `cmake --install` after every other rule: copies into the installed
# tree the Qt plugins the programs load and every DLL that a program, a DLL
# or a plugin of the tree imports and that the compiler's runtime folders or
# Qt's give, until nothing more is missing; what none of them gives is
# Windows' own (check-dlls.py proves it of the finished zip). With --strip,
# what it copies is stripped too.
# Last, it writes the licences and notices of everything it copied, and of
# Qt's translation, into licenses/ (licenses.py).
# Given: ORDAVIA_QT (Qt for Windows), ORDAVIA_DLL_FOLDERS (the runtime's and
# Qt's DLL folders), ORDAVIA_QT_PLUGINS (plugins, relative to Qt's plugins
# folder), ORDAVIA_OBJDUMP, ORDAVIA_STRIP; for the licences ORDAVIA_VERSION,
# ORDAVIA_QT_SOURCE (Qt's unpacked Debian source), ORDAVIA_SOURCE_PACKAGES
# (the .dsc files of Qt and its translation), ORDAVIA_COMPILER,
# ORDAVIA_TRANSLATION (Qt's translation, as installed, and where it came
# from) and ORDAVIA_DEPLOY_RECORD, the file that lists what came from where.
cmake_policy(VERSION 3.25)
set(top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(WRITE "${ORDAVIA_DEPLOY_RECORD}" "${ORDAVIA_TRANSLATION}\n")

function(ordavia_copy from to_folder)
    get_filename_component(name "${from}" NAME)
    file(RELATIVE_PATH relative "${top}" "${to_folder}/${name}")
    file(APPEND "${ORDAVIA_DEPLOY_RECORD}" "${relative}\t${from}\n")
    file(INSTALL "${from}" DESTINATION "${to_folder}" USE_SOURCE_PERMISSIONS)
    if(CMAKE_INSTALL_DO_STRIP)
        # strip dates what it writes by SOURCE_DATE_EPOCH, where it is set.
        execute_process(COMMAND "${ORDAVIA_STRIP}" --strip-unneeded "${to_folder}/${name}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endfunction()

foreach(plugin IN LISTS ORDAVIA_QT_PLUGINS)
    get_filename_component(folder "${plugin}" DIRECTORY)
    ordavia_copy("${ORDAVIA_QT}/plugins/${plugin}" "${top}/${folder}")
endforeach()

# What the loader finds beside the programs, by lower-case name, as Windows
# matches names.
function(ordavia_present out)
    file(GLOB names RELATIVE "${top}" "${top}/*")
    string(TOLOWER "${names}" names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(copied)
while(TRUE)
    ordavia_present(present)
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${top}/*.exe" "${top}/*.dll")
    list(SORT files)
    set(wanted)
    foreach(file IN LISTS files)
        execute_process(COMMAND "${ORDAVIA_OBJDUMP}" -p "${file}"
            OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
        foreach(import IN LISTS imports)
            string(REGEX REPLACE "^DLL Name: " "" name "${import}")
            string(STRIP "${name}" name)
            string(TOLOWER "${name}" lower)
            if(NOT lower IN_LIST present AND NOT lower IN_LIST copied)
                list(APPEND wanted "${name}")
            endif()
        endforeach()
    endforeach()
    set(found FALSE)
    list(REMOVE_DUPLICATES wanted)
    foreach(name IN LISTS wanted)
        string(TOLOWER "${name}" lower)
        list(APPEND copied "${lower}")
        foreach(folder IN LISTS ORDAVIA_DLL_FOLDERS)
            if(EXISTS "${folder}/${name}")
                message(STATUS "Deploying: ${top}/${name}")
                ordavia_copy("${folder}/${name}" "${top}")
                set(found TRUE)
                break()
            endif()
        endforeach()
    endforeach()
    if(NOT found)
        break()
    endif()
endwhile()

if(ORDAVIA_QT)
    set(packages)
    foreach(dsc IN LISTS ORDAVIA_SOURCE_PACKAGES)
        list(APPEND packages --source-package "${dsc}")
    endforeach()
    execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/licenses.py" stage "${top}"
            --version "${ORDAVIA_VERSION}" --qt "${ORDAVIA_QT}" --qt-source "${ORDAVIA_QT_SOURCE}"
            --compiler "${ORDAVIA_COMPILER}" --objdump "${ORDAVIA_OBJDUMP}" --deployed "${ORDAVIA_DEPLOY_RECORD}"
            ${packages}
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Licences: ${top}/licenses")
endif()
