# cmake -DPROGRAM=<program> -DNAME=<one line> -DVERSION=<version> -DHELP2MAN=<help2man>
#       -DOUTPUT=<page.1.gz> -P ManPage.cmake
# The manual page of one program, made by help2man from its --help, gzipped
# as Debian keeps manual pages (-9, no name or time inside).
if(NOT EXISTS "${HELP2MAN}")
  message(FATAL_ERROR "help2man is missing: scripts/install-deps.sh --tests installs it")
endif()
get_filename_component(_dir "${PROGRAM}" DIRECTORY)
get_filename_component(_name "${PROGRAM}" NAME)
# Called by its bare name, so that the page's usage line names the installed
# program and not the build folder.
set(ENV{PATH} "${_dir}:$ENV{PATH}")
# --help needs no display; the sanitizers' leak report at exit is no part of
# a manual page.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
string(RANDOM LENGTH 8 _tag)
set(_runtime "${CMAKE_CURRENT_BINARY_DIR}/man-runtime-${_tag}")
file(MAKE_DIRECTORY "${_runtime}")
file(CHMOD "${_runtime}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${_runtime}")
string(REGEX REPLACE "\\.gz$" "" _page "${OUTPUT}")
# The one-line summary goes in through an include file: help2man would take
# an accented --name for Latin-1.
set(_include "${_page}.h2m")
file(WRITE "${_include}" "[NAME]\n${_name} \\- ${NAME}\n")
# The texts are Portuguese: help2man keeps their accents only in a UTF-8 locale.
execute_process(
  COMMAND "${HELP2MAN}" --no-info --locale=C.UTF-8 --section=1 "--include=${_include}" "--version-string=${VERSION}"
          "--output=${_page}" "${_name}"
  RESULT_VARIABLE _rc)
file(REMOVE_RECURSE "${_runtime}" "${_include}")
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${_name}: ${_rc}")
endif()
file(REMOVE "${OUTPUT}")
execute_process(COMMAND gzip -9n "${_page}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_page}")
endif()
