# Debian installs manual pages and changelogs compressed with gzip -9n: no
# name or time stamp in the header, so the same text makes the same bytes.
find_program(ORDAVIA_GZIP gzip REQUIRED)

# ordavia_install_gzipped(<source> <destination folder>) installs
# <source>.gz, made at build time, into <destination folder>.
function(ordavia_install_gzipped source destination)
    get_filename_component(name ${source} NAME)
    get_filename_component(source ${source} ABSOLUTE)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${ORDAVIA_GZIP} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzip_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()
