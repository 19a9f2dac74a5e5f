# A measuring tool: one executable from the .cpp files of the calling folder and the tools' common code,
# on the test support library (which generates its material and drives the processor), plus any further
# libraries given. Tools are built only with the tests.
function(lira_measuring_tool name)
    if(NOT TARGET lira_test_support)
        message(STATUS "${name} needs the test support library: configure with LIRA_BUILD_TESTS=ON")
        return()
    endif()
    find_package(Threads REQUIRED)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE lira_test_support Threads::Threads ${ARGN})
endfunction()
