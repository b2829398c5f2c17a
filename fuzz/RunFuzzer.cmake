# Runs one fuzzer for SECONDS on its working corpus WORK, fed from the SEEDS
# folders, which it only reads; a seed folder that is missing or empty fails
# the run before it starts. A crash, a leak, a slow input or one that takes
# too much memory fails the run and leaves the input in WORK/../crashes.
foreach(var FUZZER SECONDS WORK DICTIONARY SEEDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(name ${WORK} NAME)
get_filename_component(crashes ${WORK}/../../crashes/${name} ABSOLUTE)
file(MAKE_DIRECTORY ${WORK} ${crashes})
foreach(folder IN LISTS SEEDS)
    if(NOT IS_DIRECTORY ${folder})
        message(FATAL_ERROR "no seed folder ${folder}")
    endif()
    file(GLOB seed_files ${folder}/*)
    if(NOT seed_files)
        message(FATAL_ERROR "no seeds in ${folder}")
    endif()
endforeach()

execute_process(
    COMMAND ${FUZZER}
        -max_total_time=${SECONDS}
        -timeout=10
        -rss_limit_mb=2048
        -malloc_limit_mb=256
        -max_len=16384
        -use_value_profile=1
        -print_final_stats=1
        -dict=${DICTIONARY}
        -artifact_prefix=${crashes}/
        ${WORK} ${SEEDS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${crashes}")
endif()
