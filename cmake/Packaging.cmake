# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` installs,
# under /usr. Its dependencies on shared libraries come from dpkg-shlibdeps; what the program
# loads at run time without linking it is named here, since no library names it.
set(CPACK_PACKAGE_NAME quorvanta)
set(CPACK_PACKAGE_VENDOR "Quorvanta")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compose your photos and texts into templates in perspective")
# The extended description as Debian shows it: lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION "Quorvanta composes your own photos and texts into templates: a canvas with
image and text placeholders placed in three dimensions, each with a chain of
effects. The result is saved as a document package and exported as a JPEG
picture, set as the desktop picture, shared or printed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Who builds the package, as Debian's tools show it (and the changelog signs it): a name and an
# address that reaches them. A distributor building its own package sets its own.
set(QUORVANTA_PACKAGE_MAINTAINER "Quorvanta developers <support@quorvanta.org>" CACHE STRING
    "The Debian package's maintainer: a name and a mail address that reaches them")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVANTA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The framework library is the program's own, found through its RUNPATH.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/Tessarine")
# TIFF artwork, the tutorial movies' decoders, the templates' fonts, and libheif, which the program
# loads when it first reads or writes a HEIF picture rather than linking it.
list(JOIN QUORVANTA_FONT_PACKAGES ", " font_packages)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, ${font_packages}, libheif1")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/PackageDate.cmake")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
