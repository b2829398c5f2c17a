# A desktop program of ours as Windows has it: a program of the windows
# subsystem (no console window opens with it), with the program icon, a
# version resource that names it and an application manifest.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The program icon, every size of it, made from the PNG exports.
set(ORDAVIA_WINDOWS_ICON ${CMAKE_BINARY_DIR}/packaging/windows/ordavia.ico)
set(ordavia_icon_pngs)
foreach(size IN LISTS ORDAVIA_ICON_SIZES)
    list(APPEND ordavia_icon_pngs ${PROJECT_SOURCE_DIR}/packaging/icons/ordavia-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ORDAVIA_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/windows
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make-icon.py ${ORDAVIA_WINDOWS_ICON} ${ordavia_icon_pngs}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-icon.py ${ordavia_icon_pngs}
    COMMENT "Making the program icon for Windows"
    VERBATIM
)
add_custom_target(ordavia_windows_icon DEPENDS ${ORDAVIA_WINDOWS_ICON})

# ordavia_windows_manifest(TARGET): the program's application manifest
# (program.manifest.in) as a resource of its own, for a program of ours
# that has no other resources (ordavia-dat).
function(ordavia_windows_manifest target)
    set(ORDAVIA_RC_NAME ${target})
    set(ORDAVIA_RC_FILE ${target}.exe)
    set(ORDAVIA_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${ORDAVIA_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/manifest.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ORDAVIA_RC_MANIFEST})
endfunction()

# ordavia_windows_program(TARGET DESCRIPTION): DESCRIPTION is what Explorer
# shows as the program's description, in Japanese. With the manifest.
function(ordavia_windows_program target description)
    set(ORDAVIA_RC_NAME ${target})
    set(ORDAVIA_RC_FILE ${target}.exe)
    set(ORDAVIA_RC_DESCRIPTION ${description})
    set(ORDAVIA_RC_ICON ${ORDAVIA_WINDOWS_ICON})
    set(ORDAVIA_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${ORDAVIA_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ORDAVIA_WINDOWS_ICON};${ORDAVIA_RC_MANIFEST}")
    add_dependencies(${target} ordavia_windows_icon)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
