# cmake [-DVANTREL_ASSET_CACHE=<dir>] -P cmake/fetch_assets.cmake
# Fetches the pinned build inputs from the npm registry into the asset cache (scripts/setup runs
# this once; later runs find the tarballs in place and fetch nothing).
cmake_minimum_required(VERSION 3.25)
get_filename_component(PROJECT_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/VantrelIcons.cmake")
vantrel_fetch_lucide()
