# abt050_add_test(NAME name SOURCES a.cpp ... [LIBS ...] [DLOPEN])
# One Qt Test executable per area, run under the offscreen platform with
# the pt_BR locale so number and date formats are those of our users.
function(abt050_add_test)
  cmake_parse_arguments(T "DLOPEN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  if(NOT T_DLOPEN)
    target_link_libraries(${T_NAME} PRIVATE abt050::core)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
    ABT050_LIBRARY_PATH="$<TARGET_FILE:abt050>"
    ABT050_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()

# abt050_add_bench(NAME name SOURCES ... [LIBS ...])
function(abt050_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE abt050::core ${B_LIBS})
endfunction()
