# Raw image model, colour filter arrays, camera and lens databases, curve splines.
# Another camera database may stand in for a build of one's own (the README's fuzzing section: a
# makers fuzz finding run through the release with the test cameras).
set(BRISCO_CAMERAS_TOML ${PROJECT_SOURCE_DIR}/data/cameras.toml CACHE FILEPATH "The camera database the plug-in embeds")
set(BRISCO_LENSES_TOML ${PROJECT_SOURCE_DIR}/data/lenses.toml)
# Third-party data the programs carry: the licences window names each one.
set_property(GLOBAL APPEND PROPERTY VANTREL_SHIPPED_DATA ${BRISCO_CAMERAS_TOML} ${BRISCO_LENSES_TOML})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/databases.S.in ${CMAKE_CURRENT_BINARY_DIR}/databases.S @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/databases.S PROPERTIES
  LANGUAGE ASM
  OBJECT_DEPENDS "${BRISCO_CAMERAS_TOML};${BRISCO_LENSES_TOML}")

target_sources(brisco PRIVATE
  cfa.cpp
  margins.cpp
  failures.cpp
  camera/illuminant.cpp
  camera/camera.cpp
  camera/camera_toml.cpp
  camera/camera_db.cpp
  camera/camera_index.cpp
  camera/dng_color_matrix.cpp
  rawimage/blacklevel.cpp
  rawimage/rawimage.cpp
  lens/lens.cpp
  lens/lens_toml.cpp
  imgop/spline.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/databases.S)
