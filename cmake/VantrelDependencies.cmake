# System libraries shared by several modules. Each module links the imported targets it uses.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)

# BLAKE3: the official C implementation shipped with Debian's crate sources.
file(GLOB VANTREL_BLAKE3_DIRS LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(SORT VANTREL_BLAKE3_DIRS)
list(POP_BACK VANTREL_BLAKE3_DIRS BLAKE3_C_DIR)
if(NOT BLAKE3_C_DIR OR NOT EXISTS ${BLAKE3_C_DIR}/blake3.h)
  message(FATAL_ERROR "BLAKE3 C sources not found (package librust-blake3-dev)")
endif()
if(NOT TARGET blake3)
  enable_language(ASM)
  add_library(blake3 STATIC
    ${BLAKE3_C_DIR}/blake3.c
    ${BLAKE3_C_DIR}/blake3_dispatch.c
    ${BLAKE3_C_DIR}/blake3_portable.c
    ${BLAKE3_C_DIR}/blake3_sse2_x86-64_unix.S
    ${BLAKE3_C_DIR}/blake3_sse41_x86-64_unix.S
    ${BLAKE3_C_DIR}/blake3_avx2_x86-64_unix.S
    ${BLAKE3_C_DIR}/blake3_avx512_x86-64_unix.S)
  target_include_directories(blake3 SYSTEM PUBLIC ${BLAKE3_C_DIR})
  set_target_properties(blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()

# The desktop program's UI toolkit.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickTemplates2 QuickTest Test)
# X11's client library: the start-up's display probe and the Xvfb tests' screenshots.
pkg_check_modules(VANTREL_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)
# Its shared-memory extension: the window's frames on a software device (app/startup/shm_present).
pkg_check_modules(VANTREL_XCB_SHM REQUIRED IMPORTED_TARGET GLOBAL xcb-shm)
# X11's test extension: the Xvfb tests press and hold real keys.
pkg_check_modules(VANTREL_XCB_XTEST REQUIRED IMPORTED_TARGET GLOBAL xcb-xtest)
