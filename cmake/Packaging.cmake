# A Debian package of the installed files: `cpack -G DEB` in a build folder,
# or scripts/package. Library dependencies come from dpkg-shlibdeps; the font
# the window is designed for is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR Orbisk)
set(CPACK_PACKAGE_CONTACT "Orbisk <vantrel@orbisk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eleven stopwatches side by side in a small window")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantrel is a compact multi-stopwatch whose small window stays above all\n other windows and holds eleven rows, each with a name box, a reset button,\n a run box and the row's running time.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
