# vantrel_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [SANITIZE] [ENVIRONMENT ...])
# Adds a GoogleTest executable and registers its cases with CTest.
# SANITIZE marks tests of decoders and parsers: they also run in the sanitizer build,
# which builds nothing else.
if(VANTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(NOT TARGET sanitized_tests)
    add_custom_target(sanitized_tests)
  endif()
endif()

function(vantrel_test name)
  cmake_parse_arguments(T "SANITIZE" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT VANTREL_BUILD_TESTS)
    return()
  endif()
  if(VANTREL_SANITIZE AND NOT T_SANITIZE)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(labels ${T_LABELS})
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    add_dependencies(sanitized_tests ${name})
  endif()
  set(env ${T_ENVIRONMENT} "IRISEL_ALLOW_SOFTWARE_ADAPTER=1")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}")
endfunction()
