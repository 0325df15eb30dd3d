# Writes the library's export tables from the list of the engine tests: the Windows export table
# (undecorated names at their ordinals) and the Linux version script (those names, nothing else).
#   cmake -DCC=<C compiler> -DINCLUDE=<src> -DLIST=<export_list.in> -DDEF=<.def> -DMAP=<.map>
#         -P export_tables.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CC} -E -P -x c -I${INCLUDE} ${LIST}
                OUTPUT_VARIABLE preprocessed RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the export list could not be read from ${LIST}:\n${errors}")
endif()
string(STRIP "${preprocessed}" preprocessed)
separate_arguments(words UNIX_COMMAND "${preprocessed}")
list(LENGTH words count)
math(EXPR odd "${count} % 2")
if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "the export list gives no pairs of name and ordinal: '${preprocessed}'")
endif()

set(def "LIBRARY QRV_vc80.dll\nEXPORTS\n")
set(map "/* The Linux library exports these functions and nothing else. */\n{\n    global:\n")
while(words)
    list(POP_FRONT words name ordinal)
    if(NOT name MATCHES "^fn[A-Za-z0-9_]+$" OR NOT ordinal MATCHES "^[1-9][0-9]*$")
        message(FATAL_ERROR "not an export and its ordinal: '${name} ${ordinal}'")
    endif()
    string(APPEND def "    ${name} @${ordinal}\n")
    string(APPEND map "        ${name};\n")
endwhile()
string(APPEND map "    local:\n        *;\n};\n")

# Rewritten only when they change, so that nothing is linked again for nothing.
foreach(table IN ITEMS DEF MAP)
    string(TOLOWER ${table} content)
    set(old "")
    if(EXISTS ${${table}})
        file(READ ${${table}} old)
    endif()
    if(NOT old STREQUAL "${${content}}")
        file(WRITE ${${table}} "${${content}}")
    endif()
endforeach()
