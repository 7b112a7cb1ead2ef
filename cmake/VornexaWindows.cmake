# The Windows build's dependencies. Debian has MinGW packages of zlib only: RapidJSON is
# header-only and comes from the build machine's own headers, and GoogleTest is built from the
# sources Debian installs. The test servers are the tests' own (Winsock there). libcurl is not
# used: the HTTP transport is WinHTTP.

# zlib goes into the DLL, not beside it.
set(ZLIB_USE_STATIC_LIBS ON)

# Programs and the DLL side by side, where Windows looks for a program's DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Only the library folders are exposed, never the build machine's whole /usr/include.
set(vx_host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${vx_host_headers})
file(CREATE_LINK /usr/include/rapidjson ${vx_host_headers}/rapidjson SYMBOLIC)
set(RAPIDJSON_INCLUDE_DIRS ${vx_host_headers})

if(VORNEXA_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Defines GTest::gtest and GTest::gtest_main as the Linux package does.
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
