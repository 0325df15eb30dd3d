# Checks that the shipped library holds only the library: none of the host side of the platform
# layer (loading a library, its exports, the terminal) and none of the test programs' hooks (their
# clock, their nearly full disk) is in it, neither among its symbols nor anywhere in its bytes
# (debug information included).
#   cmake -DLIBRARY=<file> -DFORMAT=pe|elf -DNM=<nm> [-DOBJDUMP=<objdump>] -P check_shipped_symbols.cmake
# elf: the symbol table (nm) and the dynamic symbols (nm -D); pe: the symbol table (nm) and the
# export table (objdump -p). Both: every printable string of the file.

cmake_minimum_required(VERSION 3.25)

# Parts of the names that only hosts and tests have; either case of the first letter. The nearly
# full disk's own names are given whole: the library asks the system for the room left on a disk
# (GetDiskFreeSpaceExW), which is no test's.
set(forbidden LoadDynamicLibrary FindExport FreeDynamicLibrary LastLoadError IsTerminal ForTesting
              TakeFreeSpace GiveBackFreeSpace FreeSpaceLeft LocalTimeSource LimitedDisk)

set(pattern "")
foreach(fragment IN LISTS forbidden)
    string(SUBSTRING "${fragment}" 0 1 first)
    string(SUBSTRING "${fragment}" 1 -1 rest)
    string(TOLOWER "${first}" lower)
    list(APPEND pattern "[${first}${lower}]${rest}")
endforeach()
list(JOIN pattern "|" pattern)

set(failures "")
macro(check what)
    string(REGEX MATCHALL "[^\n]*(${pattern})[^\n]*" found "${ARGN}")
    if(found)
        list(JOIN found "\n    " shown)
        string(APPEND failures "  ${what}:\n    ${shown}\n")
    endif()
endmacro()

macro(dump)
    execute_process(COMMAND ${ARGN} ${LIBRARY} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE status)
    set(shown_command "${ARGN}")
    string(REPLACE ";" " " shown_command "${shown_command}")
    # A file without a symbol table (stripped) has nothing to show.
    if(NOT status EQUAL 0 AND NOT error MATCHES "no symbols")
        message(FATAL_ERROR "${shown_command} ${LIBRARY} failed: ${error}")
    endif()
    check("${shown_command}" "${output}")
endmacro()

dump(${NM})
if(FORMAT STREQUAL "elf")
    dump(${NM} -D)
elseif(FORMAT STREQUAL "pe")
    dump(${OBJDUMP} -p)
else()
    message(FATAL_ERROR "FORMAT must be pe or elf")
endif()
file(STRINGS ${LIBRARY} strings REGEX "${pattern}")
list(JOIN strings "\n" strings)
check("strings of the file" "${strings}")

if(failures)
    message(FATAL_ERROR "${LIBRARY} holds what only hosts and tests may have:\n${failures}")
endif()
message(STATUS "${LIBRARY}: none of ${forbidden}")
