# Shared build helpers. Sources are picked up by glob so that a new unit needs no
# edit of a CMakeLists file.

set(LYNVALE_WARNINGS -Wall -Wextra)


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
endfunction()

set(LYNVALE_TESTS_PER_SHARD 12 CACHE STRING "Tests per test process")
option(LYNVALE_UNITY_TESTS "Compile test files in batches" ON)

# lynvale_test(<name> <folder> [DRAWS] DEPS <targets...>): one GoogleTest executable per
# folder, each test registered with ctest. Window tests (a name ending in _ui_tests or
# _web_tests) get the window test support and run on a QApplication; model tests get the
# test support without widgets and run on a QCoreApplication, or on a QGuiApplication when
# they draw pictures (DRAWS).
function(lynvale_test name folder)
  cmake_parse_arguments(ARG "DRAWS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LYNVALE_WARNINGS})
  # Test files compile in batches: each batch parses Qt, GoogleTest and the test support once.
  # Their fixtures' file-local types would otherwise warn outside the batch's main file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${LYNVALE_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  if(LYNVALE_UNITY_TESTS)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(name MATCHES "_(ui|web)_tests$")
    set(support lynvale_testsupport_ui)
  elseif(ARG_DRAWS)
    set(support lynvale_testsupport lynvale_testmain_gui)
  else()
    set(support lynvale_testsupport lynvale_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${support} ${ARG_DEPS})
  lynvale_deploy_settings(${name})
  # The tests run in shards of about LYNVALE_TESTS_PER_SHARD tests, each shard one process
  # (GoogleTest's own sharding), so that a run does not pay a process start per test; the
  # test main puts the program state back after each test.
  set(count 0)
  foreach(file ${cpp})
    file(STRINGS ${file} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH tests n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + ${LYNVALE_TESTS_PER_SHARD} - 1) / ${LYNVALE_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}/${index} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}/${index} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LYNVALE_SOURCE_DIR=${CMAKE_SOURCE_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 1800)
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
