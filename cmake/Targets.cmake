# brelloquin_library(<target> <folder> [RECURSE] [LINK <libs>...])
# One static library from the sources of a folder (recursively with RECURSE). The include root is the
# repository, so headers are named by their path: #include "framework/base/CCObject.h".
function(brelloquin_library target folder)
  cmake_parse_arguments(ARG "RECURSE" "" "LINK" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
    target_compile_definitions(${target} PUBLIC BRELLOQUIN_PACKED_VERSION=${BRELLOQUIN_PACKED_VERSION})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINK})
    target_compile_definitions(${target} INTERFACE BRELLOQUIN_PACKED_VERSION=${BRELLOQUIN_PACKED_VERSION})
  endif()
endfunction()

# What every test process gets in its environment: boxes (a resource that cannot be read, a question) go to
# stderr, so no test ever waits for a click on a desktop whose X server can draw SDL's boxes. Set through
# ENVIRONMENT_MODIFICATION, so that a test's own ENVIRONMENT stays a property of its own.
set(BRELLOQUIN_TEST_ENVIRONMENT "BRELLOQUIN_DIALOGS=set:stderr")

# brelloquin_discover_tests(<target> [PROPERTIES <name> <value>...])
# Registers every case of a GoogleTest executable with ctest, each with the test environment above.
function(brelloquin_discover_tests target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT_MODIFICATION "${BRELLOQUIN_TEST_ENVIRONMENT}" ${ARG_PROPERTIES})
endfunction()

# brelloquin_test(<name> LABELS <labels> SOURCES <files> LINK <libs> [ENVIRONMENT <k=v>])
# A GoogleTest executable whose cases are registered one by one with ctest.
function(brelloquin_test name)
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LINK;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    BRELLOQUIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BRELLOQUIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(props LABELS "${ARG_LABELS}")
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  brelloquin_discover_tests(${name} PROPERTIES ${props})
endfunction()

# brelloquin_fuzzer(<name> SOURCES <files> LINK <libs>): a libFuzzer target, built with -DBRELLOQUIN_FUZZ=ON.
function(brelloquin_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(brelloquin_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
