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

# The test programs' own files are built without optimisation, in every build
# folder: the compiler spends most of a test's build time on them, and the code
# they exercise keeps its own flags (the module as it ships, the benchmarks at
# -O2). _FORTIFY_SOURCE asks for optimisation (glibc warns without it), and
# the per-folder test-case paths Qt defines (read only by QFINDTESTDATA, which
# no test uses) would keep the tests from sharing one precompiled header.
set(ABT050_TEST_COMPILE_OPTIONS -O0 -U_FORTIFY_SOURCE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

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
  target_compile_options(${T_NAME} PRIVATE ${ABT050_TEST_COMPILE_OPTIONS})
  set_property(TARGET ${T_NAME} PROPERTY ABT050_TEST_PROGRAM ON)
  # A test's files are compiled one by one: their helpers in unnamed
  # namespaces often share names, and few tests have more than one file.
  set_property(TARGET ${T_NAME} PROPERTY UNITY_BUILD OFF)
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

# Precompiled headers for the test programs. Their files, built without
# optimisation, spend most of their time reading the same Qt and QtTest
# headers; one precompiled set, made once and reused by every test program,
# saves most of that. The libraries and programs go without: compiled a batch
# at a time (the unity build) they read Qt's headers once a batch, and sets of
# their own, made before anything else can start, cost more than they saved.
# The set: the Qt headers the areas include, the whole of QtCore that
# <QtTest> brings in, the test library but qtest.h and the headers that
# include it (it reads QT_NETWORK_LIB, set only where a test links QtNetwork,
# and GCC then refuses the set), and the standard headers tests include.
set(ABT050_PCH_TESTS
  <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QSet> <QObject> <QPointer>
  <QFile> <QFileInfo> <QDir> <QDate> <QDateTime> <QLocale> <QRegularExpression> <QTimer>
  <QElapsedTimer> <QCoreApplication> <QTextStream> <QScopeGuard>
  <QImage> <QPainter> <QFont> <QFontMetricsF> <QColor> <QPixmap> <QKeyEvent> <QPageSize>
  <QPageLayout> <QGuiApplication>
  <QApplication> <QWidget> <QLabel> <QLineEdit> <QToolButton> <QPushButton> <QComboBox>
  <QAction> <QMenu> <QRadioButton> <QAbstractButton> <QPlainTextEdit> <QVBoxLayout>
  <QHBoxLayout> <QDialog> <QHeaderView> <QDateEdit> <QTableView>
  <QtCore/QtCore>
  <QtTest/qtestcase.h> <QtTest/qtestdata.h> <QtTest/qbenchmark.h> <QtTest/qsignalspy.h>
  <QtTest/qtesteventloop.h> <QtTest/qtestsystem.h> <QtTest/qabstractitemmodeltester.h> <memory> <functional> <sstream> <map> <set>)
option(ABT050_PRECOMPILE_HEADERS "Precompile the headers the test programs include" ON)
# ccache (a convenience of our own machines, not of CI) caches files built on
# a precompiled header only with this sloppiness; the header itself comes in
# by -include with its full path, which is the other thing it asks for.
foreach(_lang C CXX)
  if(ABT050_PRECOMPILE_HEADERS AND CMAKE_${_lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_${_lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_${_lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# Every target defined in `dir` and below, in ${out}.
function(_abt050_targets_below dir out)
  get_directory_property(_targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(_subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(_s IN LISTS _subdirs)
    _abt050_targets_below(${_s} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The libraries and programs of the project (what the compiler builds), in ${out}.
function(_abt050_compiled_targets out)
  _abt050_targets_below(${PROJECT_SOURCE_DIR} _all)
  set(_compiled "")
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND _compiled ${_t})
    endif()
  endforeach()
  set(${out} ${_compiled} PARENT_SCOPE)
endfunction()

# Call once, after every target is defined: gives each test program the
# tests' precompiled set.
function(abt050_precompile_test_headers)
  if(NOT ABT050_PRECOMPILE_HEADERS)
    return()
  endif()
  _abt050_compiled_targets(_targets)
  set(_empty ${PROJECT_BINARY_DIR}/pch/empty.cpp)
  file(CONFIGURE OUTPUT ${_empty} CONTENT "// The precompiled headers are made with this file.\n")
  foreach(_t IN LISTS _targets)
    get_target_property(_test ${_t} ABT050_TEST_PROGRAM)
    if(NOT _test)
      continue()
    endif()
    if(NOT TARGET abt050_pch_tests)
      add_library(abt050_pch_tests OBJECT EXCLUDE_FROM_ALL ${_empty})
      target_link_libraries(abt050_pch_tests PRIVATE Qt6::Test Qt6::Widgets)
      target_compile_options(abt050_pch_tests PRIVATE ${ABT050_TEST_COMPILE_OPTIONS})
      # Compiled as a program's files are: GCC takes a set only with the
      # -fPIC or -fPIE it was made with.
      set_target_properties(abt050_pch_tests PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(abt050_pch_tests PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
      target_precompile_headers(abt050_pch_tests PRIVATE ${ABT050_PCH_TESTS})
    endif()
    target_precompile_headers(${_t} REUSE_FROM abt050_pch_tests)
    # Loading the set costs about a second and a half of processor time,
    # more than the empty file AUTOMOC compiles for a test without Qt
    # classes in its headers takes altogether.
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      get_target_property(_sources ${_t} SOURCES)
      get_target_property(_src_dir ${_t} SOURCE_DIR)
      get_target_property(_bin_dir ${_t} BINARY_DIR)
      set(_qt_classes FALSE)
      foreach(_s IN LISTS _sources)
        if(NOT IS_ABSOLUTE "${_s}")
          set(_s "${_src_dir}/${_s}")
        endif()
        string(REGEX REPLACE "\\.cpp$" ".h" _s "${_s}")
        if(_s MATCHES "\\.h$" AND EXISTS "${_s}")
          file(STRINGS "${_s}" _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
          if(_hits)
            set(_qt_classes TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(NOT _qt_classes)
        set_source_files_properties(${_bin_dir}/${_t}_autogen/mocs_compilation.cpp
          TARGET_DIRECTORY ${_t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# Call once, after every target is defined: AUTOMOC only where a file has
# something for moc. On a target without Qt classes it still scans every file,
# writes its macro list with the compiler and compiles an empty file, about a
# second of processor time each. AUTOMOC reads the target's sources and the
# headers of the same name beside them; so does this check.
function(abt050_automoc_where_needed)
  _abt050_compiled_targets(_targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_automoc ${_t} AUTOMOC)
    get_target_property(_autouic ${_t} AUTOUIC)
    get_target_property(_autorcc ${_t} AUTORCC)
    if(NOT _automoc OR _autouic OR _autorcc)
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    get_target_property(_src_dir ${_t} SOURCE_DIR)
    set(_files "")
    foreach(_s IN LISTS _sources)
      if(NOT IS_ABSOLUTE "${_s}")
        set(_s "${_src_dir}/${_s}")
      endif()
      list(APPEND _files "${_s}")
      if(_s MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" _h "${_s}")
        list(APPEND _files "${_h}")
      endif()
    endforeach()
    set(_moc FALSE)
    foreach(_f IN LISTS _files)
      if(_f MATCHES "\\.(cpp|h|hpp)$" AND EXISTS "${_f}")
        file(STRINGS "${_f}" _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|\\.moc\"|moc_")
        if(_hits)
          set(_moc TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT _moc)
      set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# Call once, before any target is defined: mold links in a fraction of the time
# ld takes (the tests are about eighty programs, the sanitizer build links
# them all again); ld where mold is not installed.
function(abt050_use_mold)
  find_program(ABT050_MOLD mold)
  if(ABT050_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endfunction()
