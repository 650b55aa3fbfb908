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
# Native Wayland, for sessions without an X server beside them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The version the About window shows (2.0 beta 1), in Debian's spelling, which
# sorts a beta before the final 2.0; the metainfo's release says the same.
set(CPACK_PACKAGE_VERSION "2.0~beta1")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
