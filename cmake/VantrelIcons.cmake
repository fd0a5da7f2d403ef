# The Lucide glyphs come from the npm package lucide-static, pinned to one version and checked
# against a SHA-256. The tarball is a build input kept in the asset cache: scripts/setup fetches it
# once (cmake -P cmake/fetch_assets.cmake), and a configure on a machine without it fetches it the
# same way. The build copies only the glyphs the UI names into its Qt resources and fails when one
# is missing; nothing is fetched at run time.
set(VANTREL_LUCIDE_VERSION 0.454.0)
set(VANTREL_LUCIDE_SHA256 7afb14f96e043e1899105903596dad13f14c532a31ae1c652fea37820e991e8a)

if(DEFINED ENV{VANTREL_ASSET_CACHE})
  set(_vantrel_asset_cache_default "$ENV{VANTREL_ASSET_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_vantrel_asset_cache_default "$ENV{XDG_CACHE_HOME}/vantrel/assets")
else()
  set(_vantrel_asset_cache_default "$ENV{HOME}/.cache/vantrel/assets")
endif()
set(VANTREL_ASSET_CACHE "${_vantrel_asset_cache_default}" CACHE PATH
    "Folder of the pinned build inputs fetched from the npm registry")
set(VANTREL_LUCIDE_TARBALL "${VANTREL_ASSET_CACHE}/lucide-static-${VANTREL_LUCIDE_VERSION}.tgz")

# Fetches <package>@<version> with npm into `dir` unless the tarball is there with the right
# checksum; fails on a wrong checksum (and removes the bad file).
function(vantrel_fetch_npm_tarball package version sha256 dir)
  set(tarball "${dir}/${package}-${version}.tgz")
  if(EXISTS "${tarball}")
    file(SHA256 "${tarball}" have)
    if(have STREQUAL sha256)
      return()
    endif()
    file(REMOVE "${tarball}")
  endif()
  find_program(VANTREL_NPM npm)
  if(NOT VANTREL_NPM)
    message(FATAL_ERROR "npm is needed once to fetch ${package} ${version}; run scripts/setup")
  endif()
  file(MAKE_DIRECTORY "${dir}")
  execute_process(
    COMMAND "${VANTREL_NPM}" pack "${package}@${version}" --silent --pack-destination "${dir}"
    WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE failed
    OUTPUT_QUIET ERROR_VARIABLE errors)
  if(failed OR NOT EXISTS "${tarball}")
    message(FATAL_ERROR "Could not fetch ${package} ${version} from the npm registry: ${errors}")
  endif()
  file(SHA256 "${tarball}" have)
  if(NOT have STREQUAL sha256)
    file(REMOVE "${tarball}")
    message(FATAL_ERROR "${package} ${version}: checksum ${have} is not the pinned ${sha256}")
  endif()
endfunction()

function(vantrel_fetch_lucide)
  vantrel_fetch_npm_tarball(lucide-static ${VANTREL_LUCIDE_VERSION} ${VANTREL_LUCIDE_SHA256}
                            "${VANTREL_ASSET_CACHE}")
endfunction()

# vantrel_icon_files(<out_var> <folder> GLYPHS <name>...): the build copies the named Lucide glyphs
# from the pinned tarball into <folder> as <name>.svg (with the set's licence) and puts their paths
# into <out_var>; the copy step fails when a name is not in the set.
function(vantrel_icon_files out_var folder)
  cmake_parse_arguments(I "" "" "GLYPHS" ${ARGN})
  set(outputs "${folder}/LICENSE")
  foreach(glyph IN LISTS I_GLYPHS)
    list(APPEND outputs "${folder}/${glyph}.svg")
  endforeach()
  string(REPLACE ";" "," glyph_arg "${I_GLYPHS}")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DTARBALL=${VANTREL_LUCIDE_TARBALL} -DSHA256=${VANTREL_LUCIDE_SHA256}
            -DGLYPHS=${glyph_arg} -DOUT_DIR=${folder}
            -P ${PROJECT_SOURCE_DIR}/cmake/copy_glyphs.cmake
    DEPENDS ${VANTREL_LUCIDE_TARBALL} ${PROJECT_SOURCE_DIR}/cmake/copy_glyphs.cmake
    COMMENT "Copying the Lucide glyphs into ${folder}"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# A configure on a machine that skipped scripts/setup fetches the tarball itself.
if(NOT CMAKE_SCRIPT_MODE_FILE AND NOT EXISTS "${VANTREL_LUCIDE_TARBALL}")
  vantrel_fetch_lucide()
endif()
