# The Debian package: cpack in a build folder (scripts/package) makes
# ordavia_<version>_<architecture>.deb from the install rules, so the package holds
# under /usr what `cmake --install` puts under any other prefix.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ordavia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_ORDAVIA_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/strip-notes.cmake)

# The project has no mail address; .invalid says so and never resolves.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ordavia developers <ordavia@ordavia.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps. What no library tells: the board's
# Japanese faces, the toolkit's Japanese texts for its own buttons, and its
# X11 platform plugin; Wayland's plugin where the desktop runs one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# The synopsis, then the long description: English, then Japanese, in the
# one Description field (a binary package has no field per language).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz game that rates how fairly you judge")
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)

include(CPack)
