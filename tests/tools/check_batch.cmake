# Runs qrv batch (as run_qrv.cmake does, with the same arguments) and checks the CSV it wrote: the
# header, then one row per judged input row, whose code field (the sixth) gives, in order, the
# codes of EXPECT_CODES (separated by blanks).
#   cmake -DEXPECT_CODES="16 17 ..." [run_qrv.cmake options] -P check_batch.cmake -- <command...>
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/run_qrv.cmake)

string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
list(POP_FRONT lines header)
if(NOT header STREQUAL "test,ecu,vehicle,cal,frame,code,meaning")
    message(FATAL_ERROR "unexpected header: ${header}")
endif()
set(codes)
foreach(line IN LISTS lines)
    # The first five fields hold no comma and no quote; the meaning may be quoted.
    if(NOT line MATCHES "^[^,\"]*,[^,\"]*,[^,\"]*,[^,\"]*,[^,\"]*,([0-9]+),.+$")
        message(FATAL_ERROR "not a result row: ${line}")
    endif()
    list(APPEND codes ${CMAKE_MATCH_1})
endforeach()
separate_arguments(expected UNIX_COMMAND "${EXPECT_CODES}")
if(NOT codes STREQUAL expected)
    message(FATAL_ERROR "codes    ${codes}\nexpected ${expected}")
endif()
