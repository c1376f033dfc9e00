# One library per folder (or list of folders): every .cpp below them is part of it, so
# adding a file needs no CMake edit. Folders with no sources yet make an interface library.
# EXCLUDE names folders below them that are a library of their own.
function(kordavin_library name dirs)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS dirs)
        file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
        list(APPEND sources ${dir_sources})
    endforeach()
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${excluded}/")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One test program per folder, each test a CTest case carrying the layer's label. Test
# suites whose name ends in "Threads" (EventsAndThreads, SyncEventThreads) cross threads:
# their label is the layer's with "-threads" ("engine-threads"), which a search for the
# layer's label still finds, and by which the ThreadSanitizer run picks them out of a
# layer it does not run whole.
function(kordavin_test name dir label)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} kordavin_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-*Threads.*"
        PROPERTIES LABELS ${label}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "*Threads.*"
        PROPERTIES LABELS ${label}-threads
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
