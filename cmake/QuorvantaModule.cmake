# quorvanta_precompile(<target> <header in cmake/> [more headers...])
#
# Qt's headers dominate the compile time of a file compiled alone; each target parses them once.
# A batch parses them once for its sixteen files, and loading a precompiled header costs about as
# much as it saves there: batches go without.
function(quorvanta_precompile target header)
    if(NOT QUORVANTA_PRECOMPILE OR QUORVANTA_UNITY)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/${header}" ${ARGN})
endfunction()

# quorvanta_rescan_headers_when_added(<target> <files>)
#
# moc's step does not notice a header (or a source that includes its moc file) added to a folder
# that was built before, so a new class with signals would not link. When the list of files
# changes, its stamp is removed and it runs again.
function(quorvanta_rescan_headers_when_added target headers)
    string(SHA1 listed "${headers}")
    set(record "${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.sha1")
    set(recorded "")
    if(EXISTS "${record}")
        file(READ "${record}" recorded)
    endif()
    if(NOT recorded STREQUAL listed)
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
        file(WRITE "${record}" "${listed}")
    endif()
endfunction()

# quorvanta_module(<target> DIRECTORY <dir> [LINKS <targets>...])
#
# A module is one source folder built as a static library (position independent, so that the
# shared framework can take it whole). Every .cpp in the folder belongs to it; a folder with no
# sources yet gives an interface target so that dependants configure all the same.
function(quorvanta_module target)
    cmake_parse_arguments(MODULE "" "DIRECTORY" "LINKS" ${ARGN})
    if(NOT MODULE_DIRECTORY)
        set(MODULE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${MODULE_DIRECTORY}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${MODULE_DIRECTORY}/*.h")
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${MODULE_LINKS})
        quorvanta_rescan_headers_when_added(${target} "${headers}")
        if(target STREQUAL "platform_foundation")
            quorvanta_precompile(${target} PrecompiledCore.h)
        else()
            quorvanta_precompile(${target} PrecompiledGui.h)
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${MODULE_LINKS})
    endif()
endfunction()

# quorvanta_test(<name> DIRECTORY <dir> [GUI] LINKS <targets>...)
#
# One GoogleTest program per folder of tests, run by CTest as one test, or as SHARDS tests that
# each run a share of its cases (named <program>_<n>of<shards>), so that a long program runs on
# several cores and each part stays well within the time limit on a busy machine. GUI tests get a
# QApplication, the others a QCoreApplication; both run with the offscreen platform.
function(quorvanta_test name)
    cmake_parse_arguments(TEST "GUI" "DIRECTORY;SHARDS" "LINKS" ${ARGN})
    if(NOT TEST_DIRECTORY)
        set(TEST_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${TEST_DIRECTORY}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    # Test files with signals include their own moc output; a file added to a built folder needs
    # moc's step to run again as well.
    quorvanta_rescan_headers_when_added(${name} "${sources}")
    if(TEST_GUI)
        target_link_libraries(${name} PRIVATE test_main_gui)
        quorvanta_precompile(${name} PrecompiledGui.h <gtest/gtest.h>)
    else()
        target_link_libraries(${name} PRIVATE test_main_core)
        quorvanta_precompile(${name} PrecompiledCore.h <gtest/gtest.h>)
    endif()
    target_link_libraries(${name} PRIVATE ${TEST_LINKS})
    set(environment "QT_QPA_PLATFORM=offscreen;QUORVANTA_TEST_DATA=${TEST_DIRECTORY}/data;${QUORVANTA_SANITIZER_ENVIRONMENT}")
    if(NOT TEST_SHARDS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
        return()
    endif()
    foreach(shard RANGE 1 ${TEST_SHARDS})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}_${shard}of${TEST_SHARDS} COMMAND ${name})
        set_tests_properties(${name}_${shard}of${TEST_SHARDS} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${TEST_SHARDS};GTEST_SHARD_INDEX=${index};${environment}")
    endforeach()
endfunction()
