# Fails when a CTest name carries a printed parameter ("# GetParam() = 40-byte object <...>"),
# anything but letters, digits and "_./", or a parameterised case known only by its number: such
# names change between builds, say nothing, or need quoting for `ctest -R`.
# Run as `cmake -DCTEST=... -DBUILD=... -P` on a build folder.
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${BUILD}
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *Test +#[0-9]+: (.*)$")
        set(name "${CMAKE_MATCH_1}")
        if(NOT name MATCHES "^[A-Za-z0-9_./]+$" OR name MATCHES "/[0-9]+$")
            string(APPEND bad "\n  ${name}")
        endif()
    endif()
endforeach()
if(bad)
    message(FATAL_ERROR "test names that are not readable and stable (give the suite a name "
        "generator):${bad}")
endif()
