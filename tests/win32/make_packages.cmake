# The Windows packages of a build, for the package tests: CPack's installer
# and portable zip into BUILD/packages, the zip unpacked into
# BUILD/packages/portable.
#   cmake -DBUILD=DIR -DCPACK=PATH -P make_packages.cmake
file(REMOVE_RECURSE "${BUILD}/packages")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -B "${BUILD}/packages"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result})")
endif()
file(GLOB zips "${BUILD}/packages/*-portable.zip")
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no single portable zip: ${zips}")
endif()
file(ARCHIVE_EXTRACT INPUT "${zips}" DESTINATION "${BUILD}/packages/portable")
file(REMOVE_RECURSE "${BUILD}/packages/_CPack_Packages")
file(GLOB made "${BUILD}/packages/*")
message(STATUS "made: ${made}")
