# The 32-bit Windows DLL that Windows hosts load.
set(VX_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
