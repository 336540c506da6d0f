# Where installing puts things: the GNU directories, and the module's own
# folder, ABT050_INSTALL_MODULEDIR under the prefix.
include(GNUInstallDirs)
# The module's folder is private to its hosts, which load it by path. On a
# multiarch system (Debian) it belongs in the architecture's library folder,
# which GNUInstallDirs picks only for the prefix /usr; below plain lib/, CPack
# would also give the package an ldconfig call the module does not need.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(_moduledir "lib/${CMAKE_LIBRARY_ARCHITECTURE}/abt050")
else()
  set(_moduledir "${CMAKE_INSTALL_LIBDIR}/abt050")
endif()
set(ABT050_INSTALL_MODULEDIR "${_moduledir}" CACHE PATH "Folder of the module, under the install prefix")
if(IS_ABSOLUTE "${ABT050_INSTALL_MODULEDIR}")
  set(ABT050_INSTALL_FULL_MODULEDIR "${ABT050_INSTALL_MODULEDIR}")
else()
  set(ABT050_INSTALL_FULL_MODULEDIR "${CMAKE_INSTALL_PREFIX}/${ABT050_INSTALL_MODULEDIR}")
endif()
