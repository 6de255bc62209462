# The libraries of the web build. Header-only ones are Debian's, seen through a folder of their
# own so that no other system header reaches the WebAssembly compiler; the others are built
# from Debian's source packages into the build folder by scripts/web.
set(VITROK_WEB_LIBS "${CMAKE_BINARY_DIR}/libs" CACHE PATH "Where scripts/web built the web libraries")
foreach(library bullet openssl benchmark)
    if(NOT EXISTS "${VITROK_WEB_LIBS}/${library}/built")
        message(FATAL_ERROR "${library} is not built for WebAssembly in ${VITROK_WEB_LIBS}: run scripts/web")
    endif()
endforeach()

set(headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${headers}")
foreach(name glm cereal rapidjson stb)
    if(NOT EXISTS "/usr/include/${name}")
        message(FATAL_ERROR "/usr/include/${name} is missing: run scripts/deps --web")
    endif()
    file(CREATE_LINK "/usr/include/${name}" "${headers}/${name}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${headers}")
add_library(cereal::cereal INTERFACE IMPORTED)
target_include_directories(cereal::cereal SYSTEM INTERFACE "${headers}")
add_library(vitrok_rapidjson INTERFACE)
target_include_directories(vitrok_rapidjson SYSTEM INTERFACE "${headers}")
add_library(vitrok_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/StbLibrary.c")
target_include_directories(vitrok_stb SYSTEM PUBLIC "${headers}/stb")

add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION "${VITROK_WEB_LIBS}/openssl/lib/libcrypto.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VITROK_WEB_LIBS}/openssl/include")

add_library(vitrok_bullet INTERFACE)
target_include_directories(vitrok_bullet SYSTEM INTERFACE "${VITROK_WEB_LIBS}/bullet/include")
target_link_libraries(vitrok_bullet INTERFACE
    "${VITROK_WEB_LIBS}/bullet/lib/libBulletDynamics.a"
    "${VITROK_WEB_LIBS}/bullet/lib/libBulletCollision.a"
    "${VITROK_WEB_LIBS}/bullet/lib/libLinearMath.a")

add_library(benchmark::benchmark STATIC IMPORTED)
set_target_properties(benchmark::benchmark PROPERTIES
    IMPORTED_LOCATION "${VITROK_WEB_LIBS}/benchmark/lib/libbenchmark.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VITROK_WEB_LIBS}/benchmark/include"
    INTERFACE_COMPILE_DEFINITIONS BENCHMARK_STATIC_DEFINE)
add_library(benchmark::benchmark_main STATIC IMPORTED)
set_target_properties(benchmark::benchmark_main PROPERTIES
    IMPORTED_LOCATION "${VITROK_WEB_LIBS}/benchmark/lib/libbenchmark_main.a"
    INTERFACE_LINK_LIBRARIES benchmark::benchmark)

# Every target: C++ exceptions as WebAssembly exceptions (engine errors are caught and logged),
# and the standard names for coroutines.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
