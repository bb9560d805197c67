# `cpack -G DEB` in the build tree makes a Debian package of what
# `cmake --install` installs.
set(CPACK_PACKAGE_NAME total-resistance)
set(CPACK_PACKAGE_VENDOR Vindrel)
set(CPACK_PACKAGE_CONTACT "Vindrel <total-resistance@vindrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Total resistance of resistors in series or in parallel")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop calculator: choose series or parallel, enter up to fourteen\n"
    "resistor values, and read the total in whole ohms.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial in the window's heading resolves to its metric twin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_STRIP_FILES ON)
include(CPack)
