# qx_add_library(<name> SOURCES <files...> LINKS <targets...>)
# A deliverable shared library. Every library exports the source tree's root as its one
# include root, so that each include names the folder of the library it comes from.
# Once loaded, a library stays loaded (-z nodelete): the glossary engine's watchdog
# thread runs until the process ends, in code that a host's dlclose would otherwise
# take away under it. Every library is marked, not the engine's alone, so that which
# of them stay never hangs on where the loader happened to bind their symbols.
# The include root and the links hold inside the build alone: an installed library
# names the libraries it needs itself and finds ours beside it, so that a host links
# qxcompiler alone (cmake/QxInstall.cmake installs every library made here).
function(qx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  foreach(link IN LISTS ARG_LINKS)
    target_link_libraries(${name} PUBLIC $<BUILD_INTERFACE:${link}>)
  endforeach()
  target_link_options(${name} PRIVATE LINKER:-z,nodelete)
  set_property(GLOBAL APPEND PROPERTY QX_DELIVERED_LIBRARIES ${name})
endfunction()

# qx_add_test(<name> SOURCES <files...> LINKS <targets...>)
# One GoogleTest program, registered with CTest case by case. Tests run from the
# source tree so that they can read examples/ and their own fixtures; the fixtures
# that several folders share are in tests/support. A test that holds a figure measured
# in one build type against the docs knows the build type it runs in.
function(qx_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QX_BUILD_TYPE="$<CONFIG>")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# qx_add_bench(<name> SOURCES <files...> LINKS <targets...>)
# The helpers that several benchmarks share are in bench/support.
function(qx_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
