# Precompiled standard headers for every C++ library and program of the build.
# Parsing these headers is most of the cost of compiling one of our files, so each target that
# compiles three or more translation units (unity batches when those are on) compiles them once;
# for fewer, building the header costs as much as it saves. Tests reuse their own shared header
# (VantrelTesting.cmake).
set(VANTREL_COMMON_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstring> <expected>
  <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <span> <string>
  <string_view> <system_error> <utility> <variant> <vector>)
# fmt stays out: which of its headers a file includes changes what it can format.

function(_vantrel_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vantrel_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vantrel_precompile_common_headers)
  _vantrel_targets_in(${PROJECT_SOURCE_DIR} targets)
  set(headers)
  foreach(h IN LISTS VANTREL_COMMON_HEADERS)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    if(reuse OR own)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    set(cxx 0)
    foreach(s IN LISTS sources)
      if(s MATCHES "\\.(cpp|cc|cxx)$")
        math(EXPR cxx "${cxx} + 1")
      endif()
    endforeach()
    set(units ${cxx})
    if(CMAKE_UNITY_BUILD)
      math(EXPR units "(${cxx} + ${CMAKE_UNITY_BUILD_BATCH_SIZE} - 1) / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
    endif()
    if(units GREATER_EQUAL 3)
      target_precompile_headers(${t} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()
