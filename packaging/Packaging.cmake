# Install rules and the Debian package (scripts/package.sh builds it): the program, its data, the
# desktop entry, icons, AppStream metadata and the man page.
include(GNUInstallDirs)
set(LARK_VERSION 1.0.0)
set(LARK_RELEASE_DATE 2026-12-25)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(gen ${CMAKE_BINARY_DIR}/packaging)
# The package needs the game alone, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(generated)
foreach(size ${icon_sizes})
  set(png ${gen}/icons/${size}x${size}/larkmeadow.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${pkg}/larkmeadow.svg -o ${png}
    DEPENDS ${pkg}/larkmeadow.svg VERBATIM)
  list(APPEND generated ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${gen}/larkmeadow.6.gz
  COMMAND ${PYTHON3} ${pkg}/manpage.py ${CMAKE_SOURCE_DIR}/README.md ${LARK_VERSION} ${gen}/larkmeadow.6
  COMMAND ${GZIP} -9nf ${gen}/larkmeadow.6
  DEPENDS ${pkg}/manpage.py ${CMAKE_SOURCE_DIR}/README.md VERBATIM)
add_custom_command(OUTPUT ${gen}/changelog.gz
  COMMAND ${GZIP} -9nc ${pkg}/changelog > ${gen}/changelog.gz
  DEPENDS ${pkg}/changelog)
list(APPEND generated ${gen}/larkmeadow.6.gz ${gen}/changelog.gz)
# Built by scripts/package.sh, not by every build.
add_custom_target(package_files DEPENDS ${generated})
configure_file(${pkg}/org.larkmeadow.Larkmeadow.metainfo.xml.in ${gen}/org.larkmeadow.Larkmeadow.metainfo.xml @ONLY)

# Debian keeps games in /usr/games; the program looks for its data in ../share/larkmeadow from there.
install(TARGETS larkmeadow RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/larkmeadow/content)
install(FILES ${pkg}/org.larkmeadow.Larkmeadow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gen}/org.larkmeadow.Larkmeadow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/larkmeadow.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${gen}/larkmeadow.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg}/copyright ${gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkmeadow)
set(CPACK_PACKAGE_VERSION ${LARK_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Larkmeadow developers <maintainers@larkmeadow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player offline 2D farming game")
# CPack puts the summary above it as the first line.
set(CPACK_PACKAGE_DESCRIPTION "Plant crops and fruit trees on your plots, feed the animals in their pens,
run factories with timed queues and fill the delivery orders on the order
board. Every timer runs on the wall clock: the farm keeps growing while the
game is closed. The game speaks English and Vietnamese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://larkmeadow.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
include(CPack)
