# Installing the program and packaging it with CPack (`cpack --config
# CPackConfig.cmake` in the build folder, or tools/scripts/package.sh):
#   Linux:   trufflo_VERSION_ARCH.deb: /usr/bin/trufflo, the start-up sound in
#            /usr/share/trufflo, a desktop entry and the icon at the hicolor
#            theme's sizes; dependencies computed by dpkg-shlibdeps.
#   Windows: Trufflo-VERSION-setup.exe (NSIS) and Trufflo-VERSION-portable.zip,
#            each holding Trufflo.exe and its sound, nothing else.
# Only the program is installed: tests, benchmarks, tools and the stand-in
# have no install rules.
# A sanitized build is for tests only: nothing of it is packaged.
if(TRUFFLO_SANITIZE)
  return()
endif()
set(CPACK_PACKAGE_NAME "trufflo")
set(CPACK_PACKAGE_VENDOR "The Trufflo developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop assistant for the Grunzel slot-machine game")
set(CPACK_PACKAGE_CONTACT "Trufflo developers <developers@trufflo.example>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Trufflo")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingPerGenerator.cmake")

if(WIN32)
  if(NOT TARGET trufflo_win32)
    return()
  endif()
  install(TARGETS trufflo_win32 RUNTIME DESTINATION .)
  install(FILES "${PROJECT_SOURCE_DIR}/res/Zembrik.wav" DESTINATION .)
  set(CPACK_GENERATOR "NSIS;ZIP")
  set(CPACK_PACKAGE_EXECUTABLES "Trufflo;Trufflo")
  set(CPACK_NSIS_PACKAGE_NAME "Trufflo")
  # The key of the list of installed programs: HKLM\...\Uninstall\Trufflo.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Trufflo")
  set(CPACK_NSIS_DISPLAY_NAME "Trufflo ${PROJECT_VERSION}")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "Trufflo.exe")
  set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/res/128.ico")
  set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/res/128.ico")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  # A 64-bit installer for the 64-bit program: it writes the 64-bit registry
  # view and runs where no 32-bit Windows layer is (a 64-bit-only Wine).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
else()
  if(NOT TARGET trufflo)
    return()
  endif()
  include(GNUInstallDirs)
  install(TARGETS trufflo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The program finds its files in <prefix>/share/trufflo beside <prefix>/bin
  # (platform/process_posix.cpp).
  install(FILES "${PROJECT_SOURCE_DIR}/res/Zembrik.wav" DESTINATION ${CMAKE_INSTALL_DATADIR}/trufflo)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/trufflo.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  # The icon theme's pictures, drawn by the art tool at each size.
  set(_icons "${CMAKE_BINARY_DIR}/packaging/icons")
  set(_icon_files "")
  foreach(size 16 32 48 64 128 256)
    list(APPEND _icon_files "${_icons}/${size}x${size}/apps/trufflo.png")
  endforeach()
  add_custom_command(
    OUTPUT ${_icon_files}
    COMMAND trufflo_art "${CMAKE_BINARY_DIR}/packaging/art" --icons "${_icons}"
    DEPENDS trufflo_art
    COMMENT "Drawing the program icon for the icon theme"
    VERBATIM)
  # A Debian package's changelog, copyright and manual page, compressed as
  # policy wants.
  set(TRUFFLO_PACKAGE_VERSION "${PROJECT_VERSION}")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
    COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/packaging/changelog"
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog"
    VERBATIM)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/trufflo.1" "${CMAKE_BINARY_DIR}/packaging/trufflo.1" @ONLY)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/packaging/trufflo.1.gz"
    COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/packaging/trufflo.1"
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/trufflo.1"
    VERBATIM)
  add_custom_target(trufflo_package_files ALL
                    DEPENDS ${_icon_files} "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
                            "${CMAKE_BINARY_DIR}/packaging/trufflo.1.gz")
  install(FILES "${CMAKE_BINARY_DIR}/packaging/trufflo.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(DIRECTORY "${_icons}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trufflo)

  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Not "games": that section wants its programs in /usr/games.
  set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
  # The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Trufflo runs beside the browser as one small skinned window, reads the game's
screen and plays it: hints, one move, or AutoPlay, with statistics.")
endif()

include(CPack)
