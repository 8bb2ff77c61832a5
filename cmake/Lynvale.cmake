# Shared build helpers. Sources are picked up by glob so that a new unit needs no
# edit of a CMakeLists file.

set(LYNVALE_WARNINGS -Wall -Wextra)

# Sources compile in batches (CMake's unity build): each batch parses Qt and the project's
# headers once. File-local names of the units of one folder must differ. OFF compiles unit
# by unit (a touched file then rebuilds alone).
option(LYNVALE_UNITY "Compile sources in batches" ON)
set(LYNVALE_UNITY_BATCH 8 CACHE STRING "Units in one batch")
# The Qt, standard and GoogleTest headers most units include are parsed once per kind of
# target (model, widgets, model test, window test) and shared by all targets of that kind.
option(LYNVALE_PCH "Precompiled headers" ON)

# lynvale_pch_donor(<kind> <header> <links...>): the target that precompiles <header> for
# every target of <kind>. Its links give it the compile definitions of the targets of that
# kind, which must match theirs for the header to be used.
function(lynvale_pch_donor kind header)
  if(NOT LYNVALE_PCH)
    return()
  endif()
  add_library(lynvale_pch_${kind} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/PchDonor.cpp)
  target_compile_options(lynvale_pch_${kind} PRIVATE ${LYNVALE_WARNINGS})
  target_link_libraries(lynvale_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(lynvale_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
  set_target_properties(lynvale_pch_${kind} PROPERTIES AUTOMOC OFF)
endfunction()

# lynvale_use_pch(<target> <kind>): the target compiles with the precompiled header of <kind>.
function(lynvale_use_pch target kind)
  if(LYNVALE_PCH AND TARGET lynvale_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM lynvale_pch_${kind})
    # Loading the header costs a unit several seconds of deferred template work: more
    # than the moc's collected output (often empty) would spend parsing what it includes.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# lynvale_batch(<target>): the target's sources compile in batches.
function(lynvale_batch target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${LYNVALE_UNITY}
                        UNITY_BUILD_BATCH_SIZE ${LYNVALE_UNITY_BATCH})
  if(LYNVALE_UNITY)
    # File-local types used in a batch's member would otherwise warn outside its main file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

lynvale_pch_donor(model ModelPch.h Qt6::Core Qt6::Gui Qt6::Network Qt6::Xml)
lynvale_pch_donor(widgets WidgetsPch.h Qt6::Core Qt6::Gui Qt6::Network Qt6::Xml Qt6::Widgets
                  Qt6::PrintSupport Qt6::WebEngineWidgets)


# The deployment settings file that the program and the stand-in server read from the
# folder of their executable.
set(LYNVALE_DEPLOYMENT_FILE ${CMAKE_SOURCE_DIR}/deploy/lynvale3-deployment.ini)

# lynvale_deploy_settings(<target>): copies the deployment settings file beside the
# target's executable after each build.
function(lynvale_deploy_settings target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LYNVALE_DEPLOYMENT_FILE}
            $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# lynvale_library(<name> <folder> DEPS <targets...>)
function(lynvale_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
  # A subsystem's windows (its ui/ folder) are a library of their own.
  list(FILTER sources EXCLUDE REGEX "^${folder}/ui/")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A library whose first unit has not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Headers are included by their path below src/ ("register/horse/uHorse.h").
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${LYNVALE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  lynvale_batch(${name})
  if(name MATCHES "_ui$|^lynvale_(horsewindows|feedwindows|app)$")
    lynvale_use_pch(${name} widgets)
  else()
    lynvale_use_pch(${name} model)
  endif()
endfunction()

set(LYNVALE_TESTS_PER_SHARD 24 CACHE STRING "Tests per test process")

# lynvale_test(<name> <folder> [DRAWS] [PER_SHARD <n>] [COST <c>] DEPS <targets...>): one
# GoogleTest executable per folder, each test registered with ctest. Window tests (a name ending in _ui_tests or
# _web_tests) get the window test support and run on a QApplication; model tests get the
# test support without widgets and run on a QCoreApplication, or on a QGuiApplication when
# they draw pictures (DRAWS).
function(lynvale_test name folder)
  cmake_parse_arguments(ARG "DRAWS" "PER_SHARD;COST" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LYNVALE_WARNINGS})
  lynvale_batch(${name})
  if(name MATCHES "_(ui|web)_tests$")
    set(support lynvale_testsupport_ui)
    lynvale_use_pch(${name} testui)
  elseif(ARG_DRAWS)
    set(support lynvale_testsupport lynvale_testmain_gui)
    lynvale_use_pch(${name} test)
  else()
    set(support lynvale_testsupport lynvale_testmain)
    lynvale_use_pch(${name} test)
  endif()
  target_link_libraries(${name} PRIVATE ${support} ${ARG_DEPS})
  lynvale_deploy_settings(${name})
  # The tests run in shards of about LYNVALE_TESTS_PER_SHARD tests, each shard one process
  # (GoogleTest's own sharding), so that a run does not pay a process start per test; the
  # test main puts the program state back after each test. The tests that mount a small
  # file system (TFullFileSystem in their body) need root: each runs in an entry of its own,
  # <name>/full_disk/<suite>.<test>, which ctest shows as skipped when the test skipped (the
  # test main's exit code 77), so that a run without root says what it did not cover.
  set(count 0)
  set(full_disk)
  foreach(file ${cpp})
    file(STRINGS ${file} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(|TFullFileSystem[ (]")
    set(current "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
        math(EXPR count "${count} + 1")
        # The test's name, as GoogleTest's filter finds every instance of it.
        if(CMAKE_MATCH_1 STREQUAL "TEST_P")
          set(current "*/${CMAKE_MATCH_2}.${CMAKE_MATCH_3}/*")
        elseif(CMAKE_MATCH_1 STREQUAL "TYPED_TEST")
          set(current "${CMAKE_MATCH_2}/*.${CMAKE_MATCH_3}")
        else()
          set(current "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
        endif()
      elseif(line MATCHES "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
        math(EXPR count "${count} + 1")
        set(current "")
      elseif(current AND NOT current IN_LIST full_disk)
        list(APPEND full_disk "${current}")
      endif()
    endforeach()
  endforeach()
  list(LENGTH full_disk full_disk_count)
  math(EXPR count "${count} - ${full_disk_count}")
  string(REPLACE ";" ":" full_disk_filter "${full_disk}")
  set(environment "QT_QPA_PLATFORM=offscreen;LYNVALE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # PER_SHARD: fewer tests in a process where the tests are long; COST: a first run without
  # ctest's measured times starts these shards first, so that no long one starts last.
  set(per_shard ${LYNVALE_TESTS_PER_SHARD})
  if(ARG_PER_SHARD)
    set(per_shard ${ARG_PER_SHARD})
  endif()
  math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    if(full_disk)
      add_test(NAME ${name}/${index} COMMAND ${name} --gtest_brief=1 "--gtest_filter=-${full_disk_filter}")
    else()
      add_test(NAME ${name}/${index} COMMAND ${name} --gtest_brief=1)
    endif()
    set_tests_properties(${name}/${index} PROPERTIES
      ENVIRONMENT "${environment};LYNVALE_NO_FULL_DISK_TESTS=1;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      SKIP_RETURN_CODE 77 TIMEOUT 1800)
    if(ARG_COST)
      set_tests_properties(${name}/${index} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
  foreach(test ${full_disk})
    string(REGEX REPLACE "^\\*/|/\\*$|/\\*" "" shown "${test}")
    add_test(NAME ${name}/full_disk/${shown} COMMAND ${name} --gtest_brief=1 "--gtest_filter=${test}")
    set_tests_properties(${name}/full_disk/${shown} PROPERTIES ENVIRONMENT "${environment}"
                         SKIP_RETURN_CODE 77 TIMEOUT 1800)
  endforeach()
endfunction()

# lynvale_check_model_library(<target>): fails the configuration when the link closure of
# a model library holds a window library (Widgets, PrintSupport, WebEngine*, Charts).
function(lynvale_check_model_library target)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6?::(Widgets|PrintSupport|WebEngine.*|Charts)$")
      message(FATAL_ERROR "The model library ${target} links ${current}: a model library "
                          "links only Qt Core, Gui, Xml and Network; windows go to ${target}_ui.")
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    foreach(property INTERFACE_LINK_LIBRARIES LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(links)
        foreach(link ${links})
          # $<LINK_ONLY:x> and similar wrappers name their target inside.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          if(link MATCHES "^\\$<")
            continue()
          endif()
          if(link MATCHES "^Qt::(.*)$")
            set(link "Qt6::${CMAKE_MATCH_1}")
          endif()
          list(APPEND pending ${link})
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()
