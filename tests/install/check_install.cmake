# Installs the build into a fresh prefix (and once more staged under DESTDIR, as packagers do) and
# checks what lands there: the programs with the plug-in beside them, the data files, the icon and
# a valid desktop entry that names the installed program. A prefix the entry cannot name is refused.
# Usage: cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_installed root prefix)
  foreach(path
      bin/vantrel bin/tavik bin/libvantrel_brisco.so bin/libvantrel_watermark.so
      share/vantrel/cameras.toml share/vantrel/lenses.toml share/vantrel/LICENSES.md
      share/icons/hicolor/scalable/apps/vantrel.svg share/icons/hicolor/256x256/apps/vantrel.png
      share/applications/vantrel.desktop)
    if(NOT EXISTS ${root}${prefix}/${path})
      message(FATAL_ERROR "not installed: ${root}${prefix}/${path}")
    endif()
  endforeach()
  file(STRINGS ${root}${prefix}/share/applications/vantrel.desktop exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=\"${prefix}/bin/vantrel\" %f")
    message(FATAL_ERROR "the desktop entry runs ${exec}, not ${prefix}/bin/vantrel")
  endif()
  find_program(validate desktop-file-validate)
  if(validate)
    execute_process(COMMAND ${validate} ${root}${prefix}/share/applications/vantrel.desktop
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "")
      message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
  endif()
  # The installed tavik runs on its own (no link into the build folder).
  execute_process(COMMAND ${root}${prefix}/bin/tavik --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed tavik does not run: ${status}")
  endif()
endfunction()

set(prefix "${WORK}/with space/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
expect_installed("" "${prefix}")

set(ENV{DESTDIR} ${WORK}/stage)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr/local
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
unset(ENV{DESTDIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install with DESTDIR failed: ${err}")
endif()
expect_installed("${WORK}/stage" /usr/local)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix "${WORK}/100%"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "The desktop entry cannot name a program under")
  message(FATAL_ERROR "a prefix with a percent sign was installed: ${status} ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "install checks passed")
