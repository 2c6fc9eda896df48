# Where `cmake --install` and the Debian package put things under the prefix: the program in
# bin/, the framework as the program's private library in lib/quorvanta/, the resources in
# share/quorvanta/. The program finds both from its own folder, so an installed tree works under
# any prefix and wherever it is moved.
include(GNUInstallDirs)
set(QUORVANTA_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/quorvanta")
set(QUORVANTA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/quorvanta")
file(RELATIVE_PATH QUORVANTA_LIBRARY_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${QUORVANTA_INSTALL_LIBDIR}")
file(RELATIVE_PATH QUORVANTA_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_PREFIX}/${QUORVANTA_INSTALL_DATADIR}")
