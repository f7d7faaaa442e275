# GoogleTest for the tests: the installed package on the build machine; for a
# cross build (no packaged GoogleTest for the target) built from the source
# that Debian's libgtest-dev installs, with the same target names.
if(CMAKE_CROSSCOMPILING)
  set(TRUFFLO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  if(NOT EXISTS ${TRUFFLO_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TRUFFLO_GTEST_SOURCE_DIR} (package libgtest-dev)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TRUFFLO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own build defines GTest::gtest and GTest::gtest_main.
  # Tests are listed when ctest runs, not after each link: listing runs the
  # program under the emulator, which the build should not need.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
endif()
