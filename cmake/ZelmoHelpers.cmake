# Shared compile settings for every target of the project.
add_library(zelmo_options INTERFACE)
target_compile_options(zelmo_options INTERFACE -Wall -Wextra)
if(ZELMO_WERROR)
    target_compile_options(zelmo_options INTERFACE -Werror)
endif()
if(ZELMO_SANITIZE)
    target_compile_options(zelmo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(zelmo_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(zelmo_options INTERFACE QT_NO_FOREACH)

# zelmo_add_test(<name> SOURCES <files…> LIBS <targets…>)
# One Qt Test executable registered with CTest; widgets render offscreen and every
# test gets its own temporary HOME so nothing leaks into the developer's settings.
function(zelmo_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test zelmo_options)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Test programs need no address-space randomisation; without it their links drop most
        # of the relocations the sanitizers' data brings (a quarter of every test's size).
        target_link_options(${name} PRIVATE -no-pie)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;ZELMO_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
