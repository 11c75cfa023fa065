# The Debian package: `cpack -G DEB` in a build directory writes zunda_2.0-1_amd64.deb with
# every program, the desktop files and the manual pages installed under /usr.

set(ZUNDA_DEB_MAINTAINER "Zunda developers <dev@zunda.invalid>")
set(ZUNDA_DEB_RELEASE 1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zunda)
set(CPACK_PACKAGE_VENDOR "Zunda developers")
set(CPACK_PACKAGE_CONTACT "${ZUNDA_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A umask of 002 must not leave group-writable directories in the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design aid for loudspeaker enclosures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zunda keeps a database of loudspeaker drivers described by their
Thiele-Small parameters and helps to design a closed box and a bass-reflex
box for the chosen driver. It shows the closed-box resonance and Q against
box volume, sound pressure and cone excursion against frequency for both
kinds of box, and vent length against tuning frequency.

All texts of the program are Czech.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZUNDA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Neither shows in a library link: the windows draw their texts in Liberation Sans, and
# Qt's own dialogs speak Czech through Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
# zunda-box writes OpenSCAD models; openscad renders them, but nothing needs it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openscad")

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
# The CPACK_ prefix carries the list into the staging script.
set(CPACK_ZUNDA_DEB_DOCS
    ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)

include(CPack)

if(ZUNDA_TESTS)
  get_directory_property(ZUNDA_APP_ID DIRECTORY ${PROJECT_SOURCE_DIR}/resources
                         DEFINITION ZUNDA_APP_ID)
  get_directory_property(icon_sizes DIRECTORY ${PROJECT_SOURCE_DIR}/resources
                         DEFINITION ZUNDA_ICON_SIZES)
  string(REPLACE ";" " " icon_sizes "${icon_sizes}")
  # The companion programs are expected in the package exactly when this build makes them.
  add_test(NAME package_check
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/package_check.sh
            ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
            ${PROJECT_VERSION}-${ZUNDA_DEB_RELEASE} ${ZUNDA_APP_ID} "${icon_sizes}"
            zunda $<$<TARGET_EXISTS:zunda-db>:zunda-db> $<$<TARGET_EXISTS:zunda-plot>:zunda-plot>
            $<$<TARGET_EXISTS:zunda-box>:zunda-box> $<$<TARGET_EXISTS:zunda-studio>:zunda-studio>)
  set_tests_properties(package_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
