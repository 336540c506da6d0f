# cmake -DNPM=<npm> -DDIR=<folder with package.json and package-lock.json> -P NpmCi.cmake
# Installs the checker's packages into DIR/node_modules once per lock file: a
# stamp keeps the lock's hash, so later runs neither download nor reinstall,
# and run without a network.
file(SHA256 "${DIR}/package-lock.json" _lock)
set(_stamp "${DIR}/node_modules/.installed-lock-sha256")
if(EXISTS "${_stamp}")
  file(READ "${_stamp}" _installed)
  if(_installed STREQUAL _lock)
    message(STATUS "Pacotes npm já instalados em ${DIR}")
    return()
  endif()
endif()
execute_process(COMMAND "${NPM}" ci --prefix "${DIR}" --ignore-scripts --no-audit --no-fund --prefer-offline
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "npm ci falhou em ${DIR}")
endif()
file(WRITE "${_stamp}" "${_lock}")
