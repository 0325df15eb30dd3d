# Checks the PDB beside the DLL as a Windows debugger reads it:
#  - the DLL's CodeView record names the PDB by its file name, with the PDB's GUID and age;
#  - the PDB holds each export as a function of the library, with line records at its address,
#    under a source of the library named by its path in the source tree (below SOURCE_ROOT), and
#    names no source by its path on the build machine (SOURCE_TREE);
#  - llvm-symbolizer, given only the DLL, turns an address inside each export into file:line.
#   cmake -DLIBRARY=<QRV_vc80.dll> -DPDBUTIL=<llvm-pdbutil> -DSYMBOLIZER=<llvm-symbolizer>
#         -DREADOBJ=<llvm-readobj> -DOBJDUMP=<objdump> -DSOURCE_ROOT=<C:/QRV-source>
#         [-DSOURCE_TREE=<source dir>] -P check_pdb.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake)

set(exports fnGetCodeForQRVCompTestII fnGetCodeForQRVHighPressureTest fnGetCodeForQRVRunUpTest fnGetVersion)
get_filename_component(directory ${LIBRARY} DIRECTORY)
get_filename_component(name ${LIBRARY} NAME_WE)
set(pdb ${directory}/${name}.pdb)
if(NOT EXISTS ${pdb})
    message(FATAL_ERROR "no ${name}.pdb beside ${LIBRARY}")
endif()
# The sources' paths as the PDB writes them: the root, then the path in the source tree.
string(REPLACE "/" "\\\\" root "${SOURCE_ROOT}")
set(source_pattern "${root}\\\\src\\\\[a-z_]+\\\\[a-z_0-9]+\\.cpp")
if(SOURCE_TREE)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\\\\\\\1" source_tree_pattern "${SOURCE_TREE}")
endif()

# ---- The DLL's record and the PDB's identity ---------------------------------------------------
run(${READOBJ} --coff-debug-directory ${LIBRARY})
if(NOT out MATCHES "PDBSignature: 0x53445352\n *PDBGUID: \\(([0-9A-F ]+)\\)\n *PDBAge: ([0-9]+)\n *PDBFileName: ([^\n]*)\n")
    message(FATAL_ERROR "${LIBRARY} has no CodeView (RSDS) record:\n${out}")
endif()
set(guid_bytes ${CMAKE_MATCH_1})
set(record_age ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_3 STREQUAL "${name}.pdb")
    message(FATAL_ERROR "${LIBRARY} names its PDB '${CMAKE_MATCH_3}', not ${name}.pdb beside it")
endif()
# The record holds the GUID as stored: its first three fields little-endian.
string(REPLACE " " ";" b "${guid_bytes}")
list(GET b 3 2 1 0 5 4 7 6 8 9 10 11 12 13 14 15 v)
list(JOIN v "" v)
string(REGEX REPLACE "^(........)(....)(....)(....)(............)$" "{\\1-\\2-\\3-\\4-\\5}" record_guid "${v}")
run(${PDBUTIL} dump -summary ${pdb})
if(NOT out MATCHES "Age: ([0-9]+)\n *GUID: ({[0-9A-F-]+})")
    message(FATAL_ERROR "${pdb}: no GUID and age in its summary:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL record_age OR NOT CMAKE_MATCH_2 STREQUAL record_guid)
    message(FATAL_ERROR "${pdb} is ${CMAKE_MATCH_2} age ${CMAKE_MATCH_1}, the DLL's record ${record_guid} age ${record_age}")
endif()

# ---- Each export with its source lines in the PDB ----------------------------------------------
run(${PDBUTIL} dump -symbols ${pdb})
set(symbols "${out}")
# The line records, in order: each source file ("<path> (MD5: ...)") followed by its address
# ranges ("  0001:00000390-00000678, line/addr entries = 3").
run(${PDBUTIL} dump -l ${pdb})
string(REGEX MATCHALL "\n[^ \n][^\n]* \\(MD5: [0-9A-F]+\\)|\n  [0-9]+:[0-9A-F]+-[0-9A-F]+," records "${out}")
set(ranges "")
foreach(record IN LISTS records)
    if(record MATCHES "^\n([^\n]*) \\(MD5")
        set(file "${CMAKE_MATCH_1}")
        # Our sources are named by their paths in the source tree, never by the build machine's.
        if(SOURCE_TREE AND file MATCHES "^${source_tree_pattern}")
            message(FATAL_ERROR "${pdb} names a source by the build machine's path: ${file}")
        endif()
    elseif(file MATCHES "^${source_pattern}$" AND record MATCHES "^\n  0*([0-9]+):([0-9A-F]+)-([0-9A-F]+),")
        math(EXPR begin "0x${CMAKE_MATCH_2}")
        math(EXPR end "0x${CMAKE_MATCH_3}")
        list(APPEND ranges "${CMAKE_MATCH_1}:${begin}:${end}:${file}")
    endif()
endforeach()
foreach(export IN LISTS exports)
    if(NOT symbols MATCHES "S_GPROC32 \\[size = [0-9]+\\] `${export}`\n *parent = [0-9]+, end = [0-9]+, addr = 0*([0-9]+):([0-9]+), code size = [0-9]+")
        message(FATAL_ERROR "${pdb} holds no function ${export}")
    endif()
    set(section ${CMAKE_MATCH_1})
    set(offset ${CMAKE_MATCH_2})
    set(found "")
    foreach(range IN LISTS ranges)
        string(REGEX MATCH "^([0-9]+):([0-9]+):([0-9]+):(.*)$" parts "${range}")
        if(CMAKE_MATCH_1 EQUAL section AND offset GREATER_EQUAL CMAKE_MATCH_2 AND offset LESS CMAKE_MATCH_3)
            set(found "${CMAKE_MATCH_4}")
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "${pdb}: no line records of a source of the library at ${export} (${section}:${offset})")
    endif()
    message(STATUS "${export}: lines of ${found}")
endforeach()

# ---- An address inside each export made file:line, from the DLL alone ---------------------------
run(${OBJDUMP} -p ${LIBRARY})
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] [0-9a-f]+ Export RVA" rvas "${out}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] fn[A-Za-z]+" names "${out}")
foreach(entry IN LISTS rvas)
    string(REGEX MATCH "\\[ *([0-9]+)\\] \\+base\\[ *[0-9]+\\] ([0-9a-f]+)" parts "${entry}")
    set(index ${CMAKE_MATCH_1})
    math(EXPR inside "0x${CMAKE_MATCH_2} + 4" OUTPUT_FORMAT HEXADECIMAL)
    foreach(named IN LISTS names)
        if(named MATCHES "^\\[ *${index}\\] (.+)$")
            set(export ${CMAKE_MATCH_1})
        endif()
    endforeach()
    run(${SYMBOLIZER} --obj=${LIBRARY} --relative-address ${inside} WORKING_DIRECTORY /)
    if(NOT out MATCHES "^${export}\n${source_pattern}:[1-9][0-9]*:[0-9]+\n")
        message(FATAL_ERROR "llvm-symbolizer made ${inside} (in ${export}) into:\n${out}")
    endif()
    string(REGEX REPLACE "\n" " " shown "${out}")
    message(STATUS "${inside}: ${shown}")
endforeach()
message(STATUS "${pdb}: the DLL's PDB, with the four exports and their source lines")
