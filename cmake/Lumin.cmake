# Shared settings and helpers for every target of the project.

add_compile_options(-Wall -Wextra)

if(LUMIN_SANITIZE)
    add_compile_options(-fsanitize=${LUMIN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${LUMIN_SANITIZE})
endif()

# A layer of the tree: one shared library made of every .cpp in the folder.
# Shared, so that a host and the libraries it loads see one runtime.
function(lumin_layer name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        # A layer not yet built out: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
        return()
    endif()
    add_library(${name} SHARED ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    # Lumin.dylib and the hosts must see the same runtime tables: never drop
    # a layer that a dependent names only at run time.
    target_link_options(${name} PRIVATE -Wl,--no-as-needed -Wl,-z,defs)

    # The same objects as an archive, for a program that runs alone: no
    # library it loads shares the platform with it, so it may take the layer
    # statically, start without the dynamic linker's symbol lookups, and keep
    # only the objects (and static initialisers) it uses. Built only for such
    # a program.
    add_library(${name}_static STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}>)
    target_include_directories(${name}_static PUBLIC ${CMAKE_SOURCE_DIR})
    set(static_public)
    foreach(dependency IN LISTS ARG_PUBLIC)
        if(TARGET ${dependency}_static)
            list(APPEND static_public ${dependency}_static)
        else()
            list(APPEND static_public ${dependency})
        endif()
    endforeach()
    target_link_libraries(${name}_static PUBLIC ${static_public} PRIVATE ${ARG_PRIVATE})
endfunction()

# A program that links the layers statically (see lumin_layer): the C++
# runtime goes in too, and only the system libraries it calls stay shared.
function(lumin_standalone_program name)
    if(LUMIN_SANITIZE OR LUMIN_BUILD_FUZZERS)
        return() # the sanitizers' runtimes expect the shared C++ runtime
    endif()
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,-O1
        -Wl,--hash-style=gnu)
endfunction()

# The tests of one layer: one executable made of every *Test.cpp in the folder,
# each test case run as its own process so that no runtime state leaks between them.
function(lumin_layer_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        LUMIN_CORPUS_DIR="${LUMIN_CORPUS_DIR}"
        LUMIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    set(properties TIMEOUT 120)
    # Programs the tests start inherit the suppressions too.
    if(LUMIN_SANITIZE MATCHES "address")
        list(APPEND properties ENVIRONMENT
            "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/LeakSanitizer.supp")
    elseif(LUMIN_SANITIZE MATCHES "thread")
        list(APPEND properties ENVIRONMENT
            "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/ThreadSanitizer.supp")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}:"
        PROPERTIES ${properties})
endfunction()
