# Run by cpack on the staged files, after CPACK_STRIP_FILES and before the
# package is made: strip keeps the compiler's .comment and .note sections,
# which Debian's own packages leave out.
file(GLOB programs
    ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*
    ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games/*)
if(NOT programs)
    message(FATAL_ERROR "No programs staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_ORDAVIA_OBJCOPY} --remove-section=.comment --remove-section=.note ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
