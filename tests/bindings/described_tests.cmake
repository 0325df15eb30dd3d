# The engine tests as the library describes them (qrv codes --format json, one object a line), one
# line each for the binding checks: "<qrv's name of the test> <its export's ordinal> <its export>".
#   described_tests(<qrv> <file>)
function(described_tests qrv file)
    execute_process(COMMAND ${qrv} codes --format json RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE err
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${qrv} codes --format json: ${status}\n${err}")
    endif()
    # The objects made one array, so that no text of theirs is read as a separator.
    string(REPLACE "\n" "," array "[${json}]")
    string(JSON count LENGTH "${array}")
    set(lines "")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${array}" ${index} test)
        string(JSON ordinal GET "${array}" ${index} ordinal)
        string(JSON export GET "${array}" ${index} export)
        string(APPEND lines "${name} ${ordinal} ${export}\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()
