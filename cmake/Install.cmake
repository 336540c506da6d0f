# What a site installs, and the Debian package that carries it.
#
#   <prefix>/<moduledir>/libabt050.so         the module, loaded by its host by path
#                                             (moduledir: <libdir>/abt050, see InstallDirs.cmake)
#   <prefix>/<moduledir>/libkaldo_oracle_rules.so  the SQLite extension of Oracle's comparison rules
#   <prefix>/<bindir>/abt050-*                the tools and the demo host
#   <prefix>/<datadir>/abt050/                the site text; db/ the rendition's README and schema
#   <prefix>/<docdir>/copyright               the licence
#
# Targets are installed by name, so new sources in their folders need nothing
# here. Tests, benchmarks and the build's own helper programs stay out.

# The module is a plug-in: no header, no symbolic link a linker would look
# for, and a folder of its own so that nothing else finds it by accident.
if(TARGET abt050)
  install(TARGETS abt050
    LIBRARY DESTINATION ${ABT050_INSTALL_MODULEDIR} NAMELINK_SKIP)
endif()
# Oracle's comparison rules as an SQLite extension, beside the module: what
# a host's own SQLite handle or the SQLite ODBC driver (LoadExt=) loads.
if(TARGET abt050_oracle_rules)
  install(TARGETS abt050_oracle_rules LIBRARY DESTINATION ${ABT050_INSTALL_MODULEDIR})
endif()

set(_abt050_programs abt050-report abt050-demo-db abt050-soap-catalog abt050-site-check abt050-host)
foreach(_p IN LISTS _abt050_programs)
  if(TARGET ${_p})
    install(TARGETS ${_p} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The site text names where the package puts the module.
if(IS_ABSOLUTE "${ABT050_INSTALL_MODULEDIR}")
  set(ABT050_PACKAGE_MODULE "${ABT050_INSTALL_MODULEDIR}/libabt050.so")
else()
  set(ABT050_PACKAGE_MODULE "/usr/${ABT050_INSTALL_MODULEDIR}/libabt050.so")
endif()
get_filename_component(_abt050_module_folder "${ABT050_PACKAGE_MODULE}" DIRECTORY)
set(ABT050_PACKAGE_RULES "${_abt050_module_folder}/libkaldo_oracle_rules.so")
configure_file(${PROJECT_SOURCE_DIR}/packaging/SITE.md.in ${PROJECT_BINARY_DIR}/packaging/SITE.md @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/SITE.md DESTINATION ${CMAKE_INSTALL_DATADIR}/abt050)
install(FILES ${PROJECT_SOURCE_DIR}/db/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/abt050/db)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/abt050/db/schema
  FILES_MATCHING PATTERN "*.sql")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are worked out from the installed
# binaries by dpkg-shlibdeps; only what they load by name is added by hand:
# the fonts the reports are laid out in, and the PDF writer's fallback font.
set(ABT050_PACKAGE_CONTACT "ABT050 <abt050@localhost>" CACHE STRING
  "Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME abt050)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ABT050_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "ABT050 report module of the meat-packing enterprise system")
# Read by cpack itself. Plain ASCII quotes and apostrophes come out of it as
# XML entities, hence the typographic ones there.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# The demo database through ODBC; a site on Oracle brings Oracle's driver.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsqliteodbc")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
