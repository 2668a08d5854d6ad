# The Debian package of the installed tree (cpack -G DEB in the build folder).
# Its dependencies on shared libraries are read from the programs and
# libraries themselves (dpkg-shlibdeps), under the names Debian gives the
# packages that hold them; the fonts that "MS Sans Serif" and the system font
# map to, and libpq, which the data library loads when an alias names a
# PostgreSQL server, are named by hand, since no binary links them.
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Korvane component library (${Korvane_PROFILE}-bit profile), TKorvane and TMsgPanel")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Korvane developers")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libpq5")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
