# abt050_stage_includes(TARGET target FOLDER folder [PRIVATE])
# Makes the source folder reachable, as "<folder>/<file>.h", to the target and
# to whatever links it, and nothing else of the tree: the target's include
# path is a folder of the build tree holding only a link to its own source
# folder. A file can therefore include only the folders of the targets it
# links, and a wrong include fails to build.
function(abt050_stage_includes)
  cmake_parse_arguments(S "PRIVATE" "TARGET;FOLDER" "" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${S_TARGET})
  get_filename_component(parent ${root}/${S_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${S_FOLDER} ${root}/${S_FOLDER} SYMBOLIC)
  if(S_PRIVATE)
    target_include_directories(${S_TARGET} PRIVATE ${root})
  else()
    get_target_property(_type ${S_TARGET} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${S_TARGET} INTERFACE ${root})
    else()
      target_include_directories(${S_TARGET} PUBLIC ${root})
    endif()
  endif()
endfunction()

# The source folder of the current CMakeLists.txt, relative to the project.
function(abt050_current_folder out)
  file(RELATIVE_PATH _f ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${_f} PARENT_SCOPE)
endfunction()

# abt050_area(NAME area [DEPS target ...])
# Declares the static library abt050_<area> (alias abt050::<area>) of the
# current folder; add its files with target_sources(abt050_<area> PRIVATE ...).
# DEPS are the areas and libraries whose headers its files include.
function(abt050_area)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  add_library(abt050_${A_NAME} STATIC)
  add_library(abt050::${A_NAME} ALIAS abt050_${A_NAME})
  abt050_current_folder(_folder)
  abt050_stage_includes(TARGET abt050_${A_NAME} FOLDER ${_folder})
  target_link_libraries(abt050_${A_NAME} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY ABT050_AREAS abt050_${A_NAME})
endfunction()

# abt050_add_test(NAME name SOURCES a.cpp ... [LIBS ...] [INCLUDES folder ...] [DLOPEN])
# One Qt Test executable per area, run under the offscreen platform with
# the pt_BR locale so number and date formats are those of our users.
# INCLUDES are further test folders whose headers it uses (tests/support
# always). DLOPEN tests load the real libabt050.so and link none of the
# module.
function(abt050_add_test)
  cmake_parse_arguments(T "DLOPEN" "NAME" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  foreach(_inc IN LISTS T_INCLUDES)
    abt050_stage_includes(TARGET ${T_NAME} FOLDER ${_inc} PRIVATE)
  endforeach()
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
endfunction()
