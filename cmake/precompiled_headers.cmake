# Precompiled Qt headers for every target of the project that uses Qt, applied
# once all targets are known, so that a library or test added later gets them
# too. Parsing Qt's headers is most of what compiling a small source file costs.
#
# A precompiled header only fits a compilation with the same options and the
# same macros the headers look at: QtTest's headers look at QT_<MODULE>_LIB and
# at the test case folders, which differ by the folder a target is made in. So
# the targets are grouped by the Qt modules they use and their options (and by
# those folders for QtTest); each group of two targets or more shares one
# header, made by a target of its own. With a compiler launcher (ccache) there
# are none.

# The headers most of the code includes, by module; a header missing here is
# parsed as usual.
set(ZV_PCH_HEADERS_Core <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList>
  <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant>)
set(ZV_PCH_HEADERS_Gui <QKeyEvent> <QPainter>)
set(ZV_PCH_HEADERS_Widgets <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QMainWindow>
  <QPlainTextEdit> <QPushButton> <QTextEdit> <QWidget>)
set(ZV_PCH_HEADERS_Test <QTest>)
set(ZV_PCH_STD_HEADERS <algorithm> <functional> <memory> <string> <vector>)

# Every target made in dir and the folders below it.
function(zv_targets_in dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zv_targets_in(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The Qt modules (Core, Widgets …) that target uses, directly or through the
# libraries it links, sorted.
function(zv_qt_modules_of target out)
  set(seen "")
  set(modules "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
      continue()
    endif()
    if(item MATCHES "^Qt6::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endif()
    get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
    if(interface_links)
      list(APPEND pending ${interface_links})
    endif()
  endwhile()
  list(FILTER modules INCLUDE REGEX "^(Core|Gui|Widgets|Network|Test)$")
  list(SORT modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# A short name for a list of values.
function(zv_digest values out)
  string(MD5 digest "${values}")
  string(SUBSTRING ${digest} 0 8 digest)
  set(${out} ${digest} PARENT_SCOPE)
endfunction()

# Makes the target that precompiles the headers of the Qt modules given (and
# QtTest's when test folders are given), compiled with the options given, and
# lets the targets given use it.
function(zv_share_precompiled_headers host modules options test_source_dir test_binary_dir targets)
  set(headers ${ZV_PCH_STD_HEADERS})
  set(libraries "")
  foreach(module ${modules})
    list(APPEND headers ${ZV_PCH_HEADERS_${module}})
    list(APPEND libraries Qt6::${module})
  endforeach()
  add_library(${host} OBJECT ${CMAKE_BINARY_DIR}/zv_pch_empty.cpp)
  target_link_libraries(${host} PRIVATE ${libraries})
  set_target_properties(${host} PROPERTIES COMPILE_OPTIONS "${options}" AUTOMOC OFF AUTOUIC OFF)
  if(test_source_dir)
    list(APPEND headers ${ZV_PCH_HEADERS_Test})
    target_include_directories(${host} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${host} PRIVATE QT_TESTLIB_LIB
      QT_TESTCASE_BUILDDIR="${test_binary_dir}" QT_TESTCASE_SOURCEDIR="${test_source_dir}")
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
  foreach(target ${targets})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()

# Groups the targets that can share a header: same Qt modules besides QtTest,
# same compile options. QtTest's headers, which look at the test case folders,
# are in the header only for the tests of a folder that holds several; other
# users of QtTest share the header of the modules they use besides it.
# Targets without Qt need neither moc nor uic.
function(zv_precompile_qt_headers)
  zv_targets_in(${CMAKE_SOURCE_DIR} targets)
  set(groups "")
  set(test_groups "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    zv_qt_modules_of(${target} modules)
    if(NOT modules)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
      continue()
    endif()
    set(uses_test FALSE)
    if("Test" IN_LIST modules)
      set(uses_test TRUE)
      list(REMOVE_ITEM modules Test)
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    zv_digest("${options}" options_digest)
    string(REPLACE ";" "_" key "${modules}_${options_digest}")
    if(NOT key IN_LIST groups)
      list(APPEND groups ${key})
      set(modules_${key} ${modules})
      set(options_${key} ${options})
    endif()
    if(uses_test)
      get_target_property(source_dir ${target} SOURCE_DIR)
      get_target_property(binary_dir ${target} BINARY_DIR)
      zv_digest("${source_dir};${binary_dir}" folders)
      set(test_key ${key}_Test_${folders})
      if(NOT test_key IN_LIST test_groups)
        list(APPEND test_groups ${test_key})
        set(base_${test_key} ${key})
        set(source_dir_${test_key} ${source_dir})
        set(binary_dir_${test_key} ${binary_dir})
      endif()
      list(APPEND targets_${test_key} ${target})
    else()
      list(APPEND targets_${key} ${target})
    endif()
  endforeach()

  # ccache cannot reuse the result of a compilation that uses a precompiled
  # header (not without loosening its checks), and a cache hit costs less.
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zv_pch_empty.cpp CONTENT "")
  foreach(key ${test_groups})
    set(base ${base_${key}})
    list(LENGTH targets_${key} count)
    if(count LESS 3)
      list(APPEND targets_${base} ${targets_${key}})
      continue()
    endif()
    zv_share_precompiled_headers(zv_pch_${key} "${modules_${base}}" "${options_${base}}"
      ${source_dir_${key}} ${binary_dir_${key}} "${targets_${key}}")
  endforeach()
  foreach(key ${groups})
    list(LENGTH targets_${key} count)
    if(count GREATER_EQUAL 2)
      zv_share_precompiled_headers(zv_pch_${key} "${modules_${key}}" "${options_${key}}" "" "" "${targets_${key}}")
    endif()
  endforeach()
endfunction()
