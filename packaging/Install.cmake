# What `cmake --install` lays out and how CPack turns it into a Debian package.
#
#   <prefix>/games/fakeout                          (FAKEOUT_INSTALL_BINDIR)
#   <prefix>/share/games/fakeout/{Scenes,Data}      (FAKEOUT_INSTALL_DATADIR) the game's data only
#   <prefix>/share/applications/fakeout.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/fakeout.png
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/man/man6/fakeout.6.gz
#   <prefix>/share/doc/fakeout/{copyright,changelog.gz}   the fonts' licences among them
#
# Included from the top-level CMakeLists.txt once the `fakeout` target exists.

set(FAKEOUT_APP_ID org.fakeout.Fakeout)
set(FAKEOUT_ICON_SIZES 64 128 256)
set(FAKEOUT_PACKAGE_MAINTAINER "fakeout developers <maintainers@fakeout.invalid>"
    CACHE STRING "Maintainer field of the Debian package, Name <address> (the default is a placeholder)")
set(FAKEOUT_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FAKEOUT_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS fakeout RUNTIME DESTINATION ${FAKEOUT_INSTALL_BINDIR})
# The designers' notes beside the data (README.md) and the fonts' licences (installed as the
# package's copyright below) are not read by the game.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Game/Scenes ${CMAKE_SOURCE_DIR}/Game/Data
        DESTINATION ${FAKEOUT_INSTALL_DATADIR}
        PATTERN "*.md" EXCLUDE)
install(FILES ${FAKEOUT_PACKAGING_DIR}/fakeout.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS FAKEOUT_ICON_SIZES)
  install(FILES ${FAKEOUT_PACKAGING_DIR}/icons/${size}x${size}/fakeout.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${FAKEOUT_PACKAGING_DIR}/${FAKEOUT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file: who made the game, then the bundled fonts' notices, taken from the one
# file that lists them. The licences that every Debian system carries are named by their file
# there instead of copied in full.
set(_licences ${CMAKE_SOURCE_DIR}/Game/Data/Fonts/LICENSES.md)
set(_full_text_heading "### Apache License 2.0, full text")
file(READ ${FAKEOUT_PACKAGING_DIR}/copyright.in FAKEOUT_COPYRIGHT_HEAD)
string(CONFIGURE "${FAKEOUT_COPYRIGHT_HEAD}" FAKEOUT_COPYRIGHT_HEAD @ONLY)
file(READ ${_licences} FAKEOUT_FONT_LICENSES)
string(FIND "${FAKEOUT_FONT_LICENSES}" "${_full_text_heading}" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${_licences}: no heading \"${_full_text_heading}\" to end the font notices at")
endif()
string(SUBSTRING "${FAKEOUT_FONT_LICENSES}" 0 ${_at} FAKEOUT_FONT_LICENSES)
file(CONFIGURE OUTPUT ${FAKEOUT_PACKAGING_BINARY_DIR}/copyright
     CONTENT "@FAKEOUT_COPYRIGHT_HEAD@\n@FAKEOUT_FONT_LICENSES@" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FAKEOUT_PACKAGING_DIR}/copyright.in ${_licences})

# The changelog, in the Debian format that a native package carries, and the manual page,
# compressed without a time stamp so that two builds of one version give the same files.
configure_file(${FAKEOUT_PACKAGING_DIR}/changelog.in ${FAKEOUT_PACKAGING_BINARY_DIR}/changelog @ONLY)
configure_file(${FAKEOUT_PACKAGING_DIR}/fakeout.6 ${FAKEOUT_PACKAGING_BINARY_DIR}/fakeout.6 @ONLY)
find_program(FAKEOUT_GZIP gzip REQUIRED)
foreach(doc changelog fakeout.6)
  add_custom_command(OUTPUT ${FAKEOUT_PACKAGING_BINARY_DIR}/${doc}.gz
                     COMMAND ${FAKEOUT_GZIP} -9nkf ${doc}
                     DEPENDS ${FAKEOUT_PACKAGING_BINARY_DIR}/${doc}
                     WORKING_DIRECTORY ${FAKEOUT_PACKAGING_BINARY_DIR} VERBATIM)
endforeach()
add_custom_target(fakeout_install_docs ALL
                  DEPENDS ${FAKEOUT_PACKAGING_BINARY_DIR}/changelog.gz ${FAKEOUT_PACKAGING_BINARY_DIR}/fakeout.6.gz)
install(FILES ${FAKEOUT_PACKAGING_BINARY_DIR}/copyright ${FAKEOUT_PACKAGING_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${FAKEOUT_PACKAGING_BINARY_DIR}/fakeout.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME fakeout)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The fakeout developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FAKEOUT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; CPack indents it and marks the empty line as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small character runs through short levels, each built around one trick:
doors that are not doors, floors that crumble, a pause menu that does not
pause, button sequences, turning gravity, enemies and traps. Find each
level's real door and collect its stars; dying costs nothing.

Made for touch screens, it plays on the desktop with the keyboard, the
mouse or a game controller.")
find_program(FAKEOUT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FAKEOUT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-dev: the runtime libraries the binary links, by their Debian 12 names.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libbox2d2")
endif()
# Only the game: the test and benchmark targets install nothing.
include(CPack)
