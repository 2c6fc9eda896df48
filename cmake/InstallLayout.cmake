# Where `cmake --install` and the Debian package put things under the prefix: the program in
# bin/, the framework as the program's private library in lib/<architecture>/quorvanta/ (the
# program's own folder of the architecture's library folder, out of the linker's search path, so
# the package runs no ldconfig for it), the resources in share/quorvanta/. The program finds both
# from its own folder, so an installed tree works under any prefix and wherever it is moved.
include(GNUInstallDirs)
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(QUORVANTA_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/quorvanta")
else()
    set(QUORVANTA_INSTALL_LIBDIR "lib/quorvanta")
endif()
set(QUORVANTA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/quorvanta")
file(RELATIVE_PATH QUORVANTA_LIBRARY_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${QUORVANTA_INSTALL_LIBDIR}")
file(RELATIVE_PATH QUORVANTA_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${QUORVANTA_INSTALL_DATADIR}")

# The fonts of resources/Fonts.bundle that Debian's font packages carry, and those packages: the
# Debian package depends on them instead of shipping copies (desktop/CMakeLists.txt installs
# only the bundle's other fonts).
set(QUORVANTA_FONT_PACKAGES fonts-dejavu-core fonts-urw-base35)
set(QUORVANTA_PACKAGED_FONTS
    DejaVuSans.ttf DejaVuSerif.ttf
    C059-Roman.otf NimbusSans-Regular.otf P052-Roman.otf URWGothic-Book.otf Z003-MediumItalic.otf)
