# `cmake --install build/default --prefix <prefix>`: the two programs with the RAW plug-in and the
# watermark module beside them (where they look for them), the camera and lens databases with
# their licences, the icon and the desktop entry. Everything else is linked in or embedded in the
# programs' resources.
include(GNUInstallDirs)
if(NOT TARGET vantrel OR NOT TARGET tavik OR NOT TARGET vantrel_brisco OR NOT TARGET vantrel_watermark_module)
  return()  # the sanitizer build has no programs
endif()

# The desktop entry names the program by its full path (~/.local/bin is not on every PATH) under
# the prefix given to `cmake --install`, which may differ from the configured one. A prefix it
# cannot name is refused before anything is copied.
install(CODE [[
  if("${CMAKE_INSTALL_PREFIX}" MATCHES "[\"`$\\\\%\n]")
    message(FATAL_ERROR "The desktop entry cannot name a program under ${CMAKE_INSTALL_PREFIX}: choose a "
                        "prefix without quotes, backticks, backslashes, dollar or percent signs")
  endif()
]])

install(TARGETS vantrel tavik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantrel_brisco vantrel_watermark_module LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES
    ${PROJECT_SOURCE_DIR}/data/cameras.toml
    ${PROJECT_SOURCE_DIR}/data/lenses.toml
    ${PROJECT_SOURCE_DIR}/data/LICENSES.md
    ${PROJECT_SOURCE_DIR}/data/licences/vantrel.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)

install(FILES ${PROJECT_SOURCE_DIR}/app/ui/resources/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vantrel.svg)
install(FILES ${PROJECT_BINARY_DIR}/app/ui/resources/icon-256.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME vantrel.png)

set(VANTREL_DESKTOP_IN ${PROJECT_SOURCE_DIR}/data/desktop/vantrel.desktop.in)
set(VANTREL_DESKTOP_OUT ${PROJECT_BINARY_DIR}/install/vantrel.desktop)
install(CODE "
  file(READ \"${VANTREL_DESKTOP_IN}\" entry)
  string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" entry \"\${entry}\")
  file(WRITE \"${VANTREL_DESKTOP_OUT}\" \"\${entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${VANTREL_DESKTOP_OUT}\")
")
