# Build helpers shared by every module.

# The compiler cache serves every clone of the tree, wherever it lies: paths
# under the tree's root are hashed relative to it and the working folder is
# left out of the hash (the continuous-integration run builds a fresh clone
# in another folder). The cache is sized for both builds of the tree.
find_program(AD_CCACHE ccache)
if(AD_CCACHE)
  set(AD_CCACHE_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=25G
      ${AD_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${AD_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${AD_CCACHE_LAUNCHER})
endif()

find_program(AD_LLD ld.lld)
if(AD_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra)

# ad_require(<package> <debian package> [find_package arguments...])
# Finds a library the build cannot do without; stops with the Debian package
# to install when it is missing.
macro(ad_require name deb)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} not found: install the Debian package ${deb} "
                        "(scripts/deps.sh installs every package the build needs)")
  endif()
endmacro()

if(AD_SANITIZE)
  # Halt on the first report, so a sanitizer finding fails the test.
  # GCC's "undefined" leaves out float-cast-overflow (a float or double out
  # of an integer's range converted to it), which is named on its own so the
  # suite and the fuzz replays see it with either compiler.
  set(AD_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${AD_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Instrumented code at -O0 with full debug information makes the test
  # binaries several gigabytes; -O1 with line tables keeps the reports'
  # file and line, runs the suite faster and fits a build machine's disk.
  add_compile_options(-O1 -g1)
  add_link_options(-fsanitize=${AD_SANITIZERS} -fno-sanitize-recover=all)
endif()

# The tree paths of tests, benchmarks and replays (testing/treepaths.h).
add_library(ad_treepaths STATIC ${CMAKE_SOURCE_DIR}/testing/treepaths.cpp)

# ad_path_define(<target> <NAME> <path> [<NAME> <path>...])
# Gives <target> each NAME as the path of a file of the source or the build
# tree (a path under the build folder or a $<TARGET_FILE:...>), found when the
# program runs. No absolute folder is compiled in, so the compiler cache
# serves a clone of the tree in any other folder.
function(ad_path_define target)
  get_target_property(done ${target} AD_TREE_PATHS)
  if(NOT done)
    set_target_properties(${target} PROPERTIES AD_TREE_PATHS ON)
    target_link_libraries(${target} PRIVATE ad_treepaths)
    target_compile_options(${target} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/testing/treepaths.h")
  endif()
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name path)
    string(FIND "${path}" "${CMAKE_BINARY_DIR}" at_build)
    string(FIND "${path}" "$<TARGET" at_target)
    if(at_build EQUAL 0 OR at_target EQUAL 0)
      target_compile_definitions(${target} PRIVATE
        "${name}=ad_tree_path(1,\"$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>\")")
    else()
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
      target_compile_definitions(${target} PRIVATE "${name}=ad_tree_path(0,\"${rel}\")")
    endif()
  endwhile()
endfunction()

# ad_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per module; its cases are listed to CTest and
# run with QT_QPA_PLATFORM=offscreen.
function(ad_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # testing/userlocale.cpp puts the program in its environment's locale
  # before the first case, as the suite's toolkit programs are.
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/testing/userlocale.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The test drivers themselves are compiled lighter than the code they test
  # (which keeps its -O2 with full debug information, or its -O1 under the
  # sanitizers): their assertion macros cost most of the build's time when
  # optimised, and line tables are enough for a failing test's backtrace.
  # Under the sanitizers they stay instrumented, at -O0.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  if(AD_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # Each case runs with a temporary, configuration, data, cache and runtime
  # folder of its own (testing/ownfolders.sh): cases side by side share no
  # registry, no single-instance guard and no scratch name.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/testing/ownfolders.sh)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # The module's fixtures: AD_TEST_DATA_DIR names its tests/data folder,
  # AD_SOURCE_DIR the source tree (for fixtures of other modules).
  ad_path_define(${name} AD_TEST_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/data AD_SOURCE_DIR ${CMAKE_SOURCE_DIR})
  add_dependencies(${name} ad_data)
endfunction()

# ad_bench(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks are built with everything (in the plain build) but not run by
# the tests.
function(ad_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  # Timings of instrumented code mean nothing: under the sanitizers the
  # benchmarks are defined but not built with everything.
  if(AD_SANITIZE)
    add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  else()
    add_executable(${name} ${B_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# ad_core_module(<target>): a module library that belongs to the drawing
# program's core (archdesk_core links every one of them).
function(ad_core_module target)
  set_property(GLOBAL APPEND PROPERTY AD_CORE_LIBS ${target})
endfunction()
