# vantrel_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [SANITIZE | EVERY_BUILD] [ENVIRONMENT ...])
# Adds a GoogleTest executable and registers its cases with CTest.
# SANITIZE marks tests of decoders and parsers: they run in the sanitizer build, which builds
# nothing else. A plain build leaves them out (scripts/test runs both builds) unless
# VANTREL_PLAIN_SANITIZED_TESTS is on, so a clean build doesn't compile them twice.
# EVERY_BUILD marks the few decoder tests that run in both builds (forged headers: what a
# sanitizer can't see, an allocation sized by a file's claim, shows in either).
option(VANTREL_PLAIN_SANITIZED_TESTS "Build the sanitizer build's tests in a plain build too" OFF)
if(VANTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(NOT TARGET sanitized_tests)
    add_custom_target(sanitized_tests)
  endif()
  # Every test program reuses a precompiled header with GoogleTest (VantrelPch.cmake: one for
  # each kind of Qt use), and test code compiles at -O0: parsing the test headers and optimising
  # assertion-heavy test code dominate a clean build, while the code under test keeps its own
  # flags. Under the sanitizers only the code under test is instrumented; the test programs still
  # link the sanitizer runtimes. Every test compiles position-independent as Qt asks of its users
  # (-fPIC, not the executables' -fPIE): GCC ignores a precompiled header made with other
  # settings, and the Qt tests would parse it all again.
  set(VANTREL_TEST_OPT -O0 -fPIC)
  if(VANTREL_SANITIZE)
    list(APPEND VANTREL_TEST_OPT -fno-sanitize=all)
  endif()
  set(VANTREL_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <sstream>)
endif()

function(vantrel_test name)
  cmake_parse_arguments(T "SANITIZE;EVERY_BUILD" "PREFIX" "SOURCES;LIBS;LABELS;ENVIRONMENT;DEFINITIONS" ${ARGN})
  if(NOT VANTREL_BUILD_TESTS)
    return()
  endif()
  if(VANTREL_SANITIZE AND NOT T_SANITIZE AND NOT T_EVERY_BUILD)
    return()
  endif()
  if(NOT VANTREL_SANITIZE AND T_SANITIZE AND NOT VANTREL_PLAIN_SANITIZED_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${VANTREL_TEST_OPT})
  if(T_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
  endif()
  # Its precompiled header is chosen once every folder has set its definitions.
  set_target_properties(${name} PROPERTIES VANTREL_TEST TRUE)
  set(labels ${T_LABELS})
  if(T_SANITIZE OR (T_EVERY_BUILD AND VANTREL_SANITIZE))
    list(APPEND labels sanitize)
    add_dependencies(sanitized_tests ${name})
  endif()
  # gtest_discover_tests flattens list values inside PROPERTIES: one environment variable per test
  # at most (the software adapter is admitted by the test presets and scripts/test).
  list(LENGTH T_ENVIRONMENT env_count)
  if(env_count GREATER 1)
    message(FATAL_ERROR "vantrel_test(${name}): at most one ENVIRONMENT entry")
  endif()
  set(properties)
  if(T_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(labels)
    string(REPLACE ";" "\\;" labels "${labels}")
    list(APPEND properties LABELS "${labels}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_PREFIX}" PROPERTIES ${properties})
endfunction()

# vantrel_fuzz(<name> SOURCES ... [LIBS ...] CORPUS <dir>)
# A fuzz target is a source defining LLVMFuzzerTestOneInput. Its corpus always replays as an
# ordinary (sanitized) test, every input under the memory and time caps of
# tests/fuzz_support/guard.hpp. With -DVANTREL_FUZZ=ON (scripts/fuzz, in a build folder of its own)
# the AFL++ fuzzer <name>_fuzzer is built as well: Debian's clang can't compile our std::expected
# against libstdc++ and its AFL++ GCC plugin refuses a GCC of another Debian patch level, so every
# source gets GCC's own coverage callbacks (trace-pc for edges, trace-cmp for AFL++'s comparison
# log), fed to AFL++'s packaged runtime and driver by tests/fuzz_support/afl_entry.cpp.
option(VANTREL_FUZZ "Build AFL++ fuzzers <name>_fuzzer beside the corpus replays (scripts/fuzz)" OFF)
if(VANTREL_BUILD_TESTS)
  find_package(Threads REQUIRED)
  add_library(vantrel_fuzz_guard STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz_support/guard.cpp
                                        ${PROJECT_SOURCE_DIR}/tests/fuzz_support/stack.cpp)
  target_include_directories(vantrel_fuzz_guard PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vantrel_fuzz_guard PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endif()
if(VANTREL_FUZZ)
  find_file(VANTREL_AFL_RUNTIME afl-compiler-rt.o PATHS /usr/lib/afl /usr/local/lib/afl NO_DEFAULT_PATH REQUIRED)
  find_file(VANTREL_AFL_DRIVER libAFLDriver.a PATHS /usr/lib/afl /usr/local/lib/afl NO_DEFAULT_PATH REQUIRED)
  set(VANTREL_FUZZ_COVERAGE -fsanitize-coverage=trace-pc,trace-cmp)
  add_compile_options(${VANTREL_FUZZ_COVERAGE})
  # The tripwires and the coverage callback itself must not call the callback.
  target_compile_options(vantrel_fuzz_guard PRIVATE -fno-sanitize-coverage=trace-pc,trace-cmp)
  add_library(vantrel_fuzz_afl OBJECT ${PROJECT_SOURCE_DIR}/tests/fuzz_support/afl_entry.cpp)
  target_include_directories(vantrel_fuzz_afl PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(vantrel_fuzz_afl PRIVATE -fno-sanitize-coverage=trace-pc,trace-cmp)
  # A program run during the build (the shader embedder) links instrumented libraries: it gets the
  # callbacks, doing nothing, with AFL++'s comparison ones.
  add_library(vantrel_fuzz_tool OBJECT ${PROJECT_SOURCE_DIR}/tests/fuzz_support/tool_coverage.cpp)
  target_compile_options(vantrel_fuzz_tool PRIVATE -fno-sanitize-coverage=trace-pc,trace-cmp)
endif()
function(vantrel_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE)
  # Named after the target: the properties of tests of one name in one folder (its corpus among
  # them) would land on all of them.
  vantrel_test(${name}_corpus SANITIZE PREFIX "${name}."
    SOURCES ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz_replay.cpp
    LIBS ${F_LIBS} vantrel_fuzz_guard
    ENVIRONMENT "VANTREL_FUZZ_CORPUS=${corpus}")
  if(VANTREL_FUZZ)
    add_executable(${name}_fuzzer ${F_SOURCES} $<TARGET_OBJECTS:vantrel_fuzz_afl>)
    target_include_directories(${name}_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_fuzzer PRIVATE ${F_LIBS} vantrel_fuzz_guard ${VANTREL_AFL_DRIVER}
                          ${VANTREL_AFL_RUNTIME})
    target_link_options(${name}_fuzzer PRIVATE -Wl,--wrap=LLVMFuzzerTestOneInput)
    # scripts/fuzz finds the target's corpus here.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets/${name} "${corpus}\n")
  endif()
endfunction()

# vantrel_window_cases_apart(TESTS <test>... TARGET <target> NAME <name> CASES <Suite.Case>...
#                            [ENVIRONMENT <var=value>...]): GoogleTest cases of a whole-window binary
# that skip where the machine can't run them (no root, no loop device), or that take minutes, each
# run as a CTest test of their own, <name>.<Case>, under their own X server: CTest counts such a
# case skipped, and scripts/test lists it with GoogleTest's reason. The binary's own runs
# (<test>...) leave them out, and vantrel_heavy_tests fails any of those that skips: a skip is
# never counted passed.
function(vantrel_window_cases_apart)
  cmake_parse_arguments(W "" "TARGET;NAME" "TESTS;CASES;ENVIRONMENT" ${ARGN})
  list(GET W_TESTS 0 first)
  get_test_property(${first} LABELS labels)
  string(REPLACE ";" ":" filter "${W_CASES}")
  foreach(test IN LISTS W_TESTS)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${filter}")
  endforeach()
  foreach(case IN LISTS W_CASES)
    string(REGEX REPLACE "^[^.]*\\." "" short "${case}")
    add_test(NAME ${W_NAME}.${short}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/ui/with_xvfb $<TARGET_FILE:${W_TARGET}> --gtest_filter=${case})
    # A filter that names no case would run nothing and pass.
    set_tests_properties(${W_NAME}.${short} PROPERTIES LABELS "${labels}"
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" FAIL_REGULAR_EXPRESSION "Running 0 tests")
    if(W_ENVIRONMENT)
      set_tests_properties(${W_NAME}.${short} PROPERTIES ENVIRONMENT "${W_ENVIRONMENT}")
    endif()
  endforeach()
endfunction()

# vantrel_heavy_tests(): marks the whole-window tests of the calling folder (named ui_xvfb_*,
# *_xvfb, *_screenshot or *_gallery: each runs an X server, the program and the software GPU
# device at once). They get the label `heavy`, count as two of ctest's parallel jobs, so that
# fewer of them run side by side (`ctest -L heavy -j2` runs them apart from the rest), and a
# deadline that a fully loaded two-core machine meets. Call it at the end of the folder's list.
set(VANTREL_HEAVY_TEST_TIMEOUT 1200 CACHE STRING "Seconds a whole-window test may take")
function(vantrel_heavy_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(NOT test MATCHES "^ui_xvfb_|_xvfb$|_screenshot$|_gallery$")
      continue()
    endif()
    get_test_property(${test} LABELS labels)
    if(NOT labels)
      set(labels)
    endif()
    list(APPEND labels heavy)
    set_tests_properties(${test} PROPERTIES LABELS "${labels}" PROCESSORS 2 TIMEOUT ${VANTREL_HEAVY_TEST_TIMEOUT})
    # One run of many cases can't be counted skipped in part: a case that may skip runs apart.
    get_test_property(${test} SKIP_REGULAR_EXPRESSION skips)
    if(NOT skips)
      set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
  endforeach()
endfunction()
