# GoogleTest for both builds and one function that every test directory uses.
#
# Native: Debian's installed GoogleTest, each test case its own CTest test.
# Windows: GoogleTest built from the sources that Debian's googletest package installs, with the
# cross compiler; each test executable is one CTest test, run under Wine by the emulator.

include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
    set(QRV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${QRV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    if(QRV_MINGW_THREAD_MODEL STREQUAL "win32")
        # The win32 thread model's runtime lacks std::mutex: GoogleTest gets the one piece that it
        # makes with it through its own hook (tests/support/gtest_win32), found before its own.
        # Every target that compiles GoogleTest's headers, its own and each test, names it first.
        set(QRV_GTEST_HOOK_DIR ${PROJECT_SOURCE_DIR}/tests/support/gtest_win32)
        foreach(target gtest gtest_main gmock gmock_main)
            target_include_directories(${target} BEFORE PRIVATE ${QRV_GTEST_HOOK_DIR})
        endforeach()
    endif()
    # GoogleTest's own build already names its targets GTest::gtest, GTest::gtest_main, GTest::gmock.
else()
    find_package(GTest REQUIRED)
    if(NOT TARGET GTest::gmock)
        find_library(QRV_GMOCK_LIBRARY gmock REQUIRED)
        add_library(GTest::gmock UNKNOWN IMPORTED)
        set_target_properties(GTest::gmock PROPERTIES IMPORTED_LOCATION ${QRV_GMOCK_LIBRARY})
    endif()
endif()

# qrv_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
function(qrv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(QRV_GTEST_HOOK_DIR)
        target_include_directories(${name} BEFORE PRIVATE ${QRV_GTEST_HOOK_DIR})
    endif()
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME wine.${name} COMMAND ${name})
        set_tests_properties(wine.${name} PROPERTIES LABELS "wine;${ARG_LABELS}" TIMEOUT 600)
    else()
        # The discovered tests carry one label, the first given (a list would be split on its way).
        set(label native)
        if(ARG_LABELS)
            list(GET ARG_LABELS 0 label)
        endif()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS "${label}")
    endif()
endfunction()
