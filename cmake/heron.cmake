# One static library per subsystem folder, made of every source file below it.
function(heron_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX ".*\\.cpp$")
  if(sources)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    # A folder of headers only, so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  set(HERON_LIBRARY_SCOPE ${scope} PARENT_SCOPE)
endfunction()

# One GoogleTest program per test folder, made of every source file in it.
function(heron_tests name)
  cmake_parse_arguments(ARG "" "FOLDER;EXCLUDE" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${ARG_EXCLUDE}/")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} test_support GTest::gmock GTest::gtest_main)
  # Golden files and other test data are read from the source tree.
  target_compile_definitions(${name} PRIVATE HERON_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "HERON_PROGRAM_DIR=${HERON_PROGRAM_DIR}/"
                       DISCOVERY_TIMEOUT 60)
endfunction()
include(${PROJECT_SOURCE_DIR}/tools/storagec/HeronStorage.cmake)
