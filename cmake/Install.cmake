# What a site installs, and the Debian package that carries it.
#
#   <prefix>/<moduledir>/libabt050.so         the module, loaded by its host by path
#                                             (moduledir: <libdir>/abt050, see InstallDirs.cmake)
#   <prefix>/<moduledir>/libkaldo_oracle_rules.so  the SQLite extension of Oracle's comparison rules
#   <prefix>/<moduledir>/libabt050_xlsx.so    the workbook writer, loaded by the module at its first export
#   <prefix>/<bindir>/abt050-*                the tools and the demo host
#   <prefix>/<datadir>/abt050/                the site text; db/ the rendition's README and schema
#   <prefix>/<docdir>/copyright, changelog.gz  the licence and the changes
#   <prefix>/<mandir>/man1/abt050-*.1.gz      the programs' manual pages
#   <prefix>/<datadir>/lintian/overrides/abt050  what Debian's checker cannot tell of the workbook plug-in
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
# The workbook writer's plug-in, which the module loads from its own folder at
# the first export (report_framework/FuncoesXlsx.h).
if(TARGET abt050_xlsx)
  install(TARGETS abt050_xlsx LIBRARY DESTINATION ${ABT050_INSTALL_MODULEDIR})
  # Built with _FORTIFY_SOURCE like the rest, the plug-in's only call that
  # has a checked form is read() into the workbook library's buffer, whose
  # size the compiler cannot know: there is nothing to fortify, which Debian's
  # checker cannot tell from an unhardened build.
  if(IS_ABSOLUTE "${ABT050_INSTALL_MODULEDIR}")
    string(REGEX REPLACE "^/" "" ABT050_PACKAGE_XLSX "${ABT050_INSTALL_MODULEDIR}/libabt050_xlsx.so")
  else()
    set(ABT050_PACKAGE_XLSX "usr/${ABT050_INSTALL_MODULEDIR}/libabt050_xlsx.so")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/lintian-overrides
    "abt050: hardening-no-fortify-functions [${ABT050_PACKAGE_XLSX}]\n")
  install(FILES ${PROJECT_BINARY_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME abt050)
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

# The Debian changelog, signed by the package's maintainer.
set(ABT050_PACKAGE_CONTACT "Equipe ABT050 <abt050@example.com>" CACHE STRING
  "Maintainer of the Debian package (name <address>), also in its changelog")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A manual page for each installed program, made at build time from its
# --help by help2man, so that the page says what the program says.
# Not required to configure: the demo's targets build without it, and the
# pages fail with a clear message where it is missing.
find_program(ABT050_HELP2MAN help2man)
set(_abt050_man_abt050-report "grava o relatório ABT050 de uma empresa e um período em PDF ou planilha")
set(_abt050_man_abt050-demo-db "cria os bancos de dados de demonstração do módulo ABT050")
set(_abt050_man_abt050-soap-catalog "mostra os registros dos serviços web e os mapas de campos do módulo ABT050")
set(_abt050_man_abt050-site-check "verifica o banco de dados de uma empresa antes do primeiro uso do módulo ABT050")
set(_abt050_man_abt050-host "programa de demonstração do módulo de relatórios ABT050")
set(_abt050_pages "")
foreach(_p IN LISTS _abt050_programs)
  if(TARGET ${_p})
    set(_page ${PROJECT_BINARY_DIR}/man/${_p}.1.gz)
    add_custom_command(OUTPUT ${_page}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${_p}> "-DNAME=${_abt050_man_${_p}}"
              -DVERSION=${PROJECT_VERSION} -DHELP2MAN=${ABT050_HELP2MAN} -DOUTPUT=${_page}
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${_p} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page of ${_p}"
      VERBATIM)
    list(APPEND _abt050_pages ${_page})
  endif()
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
add_custom_target(abt050-man ALL DEPENDS ${_abt050_pages})
install(FILES ${_abt050_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Stripping as Debian's dh_strip does: besides the symbols, the compiler's
# .comment and the .note section, which a site needs none of. cmake --install
# --strip and cpack (CPACK_STRIP_FILES) both strip first.
set(_abt050_binaries "")
foreach(_p IN LISTS _abt050_programs)
  if(TARGET ${_p})
    list(APPEND _abt050_binaries "${CMAKE_INSTALL_BINDIR}/${_p}")
  endif()
endforeach()
foreach(_t abt050 abt050_oracle_rules abt050_xlsx)
  if(TARGET ${_t})
    list(APPEND _abt050_binaries "${ABT050_INSTALL_MODULEDIR}/$<TARGET_FILE_NAME:${_t}>")
  endif()
endforeach()
set(ABT050_OBJCOPY "${CMAKE_OBJCOPY}")
if(NOT ABT050_OBJCOPY)
  find_program(ABT050_OBJCOPY objcopy REQUIRED)
endif()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(_f ${_abt050_binaries})
      if(IS_ABSOLUTE \"\${_f}\")
        set(_f \"\$ENV{DESTDIR}\${_f}\")
      else()
        set(_f \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${_f}\")
      endif()
      execute_process(COMMAND \"${ABT050_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${_f}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The Debian package. Its dependencies are worked out from the installed
# binaries by dpkg-shlibdeps; only what they load by name is added by hand:
# the fonts the reports are laid out in, and the PDF writer's fallback font.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME abt050)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ABT050_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
# Not starting with the package's name, as Debian's checker asks.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "report module of the meat-packing enterprise system (ABT050)")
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
