# Runs one fuzzer for SECONDS on its working corpus WORK, fed from the SEEDS
# folders, which it only reads. A crash, a leak, a slow input or one that
# takes too much memory fails the run and leaves the input in WORK/../crashes.
foreach(var FUZZER SECONDS WORK DICTIONARY SEEDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(name ${WORK} NAME)
get_filename_component(crashes ${WORK}/../../crashes/${name} ABSOLUTE)
file(MAKE_DIRECTORY ${WORK} ${crashes})
set(seeds)
foreach(folder IN LISTS SEEDS)
    if(IS_DIRECTORY ${folder})
        list(APPEND seeds ${folder})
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
        ${WORK} ${seeds}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${crashes}")
endif()
