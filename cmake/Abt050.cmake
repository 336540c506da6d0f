# abt050_area(NAME area [DEPS target ...])
# Declares the static library abt050_<area> (alias abt050::<area>) of one
# area; add its files with target_sources(abt050_<area> PRIVATE ...).
function(abt050_area)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  add_library(abt050_${A_NAME} STATIC)
  add_library(abt050::${A_NAME} ALIAS abt050_${A_NAME})
  target_include_directories(abt050_${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(abt050_${A_NAME} PUBLIC Qt6::Core ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY ABT050_AREAS abt050_${A_NAME})
endfunction()

# abt050_add_test(NAME name SOURCES a.cpp ... [LIBS ...] [DLOPEN])
# One Qt Test executable per area, run under the offscreen platform with
# the pt_BR locale so number and date formats are those of our users.
# DLOPEN tests load the real libabt050.so and link none of the module.
function(abt050_add_test)
  cmake_parse_arguments(T "DLOPEN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE ABT050_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_DLOPEN)
    add_dependencies(${T_NAME} abt050)
    target_compile_definitions(${T_NAME} PRIVATE ABT050_LIBRARY_PATH="$<TARGET_FILE:abt050>")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()

# abt050_add_bench(NAME name SOURCES ... LIBS ...)
# Every benchmark prints "BENCH <name> ours_ms=<x> baseline_ms=<y> ratio=<x/y>"
# lines and nothing else on standard output.
function(abt050_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
