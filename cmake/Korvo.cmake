# Compiler settings, and the functions with which every folder declares its target.

option(KORVO_TESTS "Build the tests, the fuzzers and korvo-bench" ON)
option(KORVO_WERROR "Treat warnings as errors" "$ENV{CI}")
option(KORVO_LIBFUZZER "Link the fuzzers with libFuzzer (needs clang)" OFF)
set(KORVO_SANITIZE "" CACHE STRING "Sanitizers, as for -fsanitize=")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Records are filled with designated initialisers, which leave the other fields at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers $<$<BOOL:${KORVO_WERROR}>:-Werror>)
add_link_options(-Wl,--as-needed)
if(KORVO_SANITIZE)
  add_compile_options(-fsanitize=${KORVO_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${KORVO_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
# A fast linker where there is one, and one that keeps a small thread-local block off the page where the
# read-only-after-relocation range begins, whatever the size of the code.
find_program(LLD ld.lld)
if(LLD)
  add_link_options(-fuse-ld=lld)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The .cpp files of the current folder and of those sub-folders that are not targets themselves,
# without main.cpp.
function(korvo_folder_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  file(GLOB_RECURSE nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
  list(REMOVE_ITEM nested CMakeLists.txt)
  foreach(list_file ${nested})
    cmake_path(GET list_file PARENT_PATH folder)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  list(REMOVE_ITEM sources main.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# korvo_library(NAME [PUBLIC targets...] [PRIVATE targets...]): the current folder as a static library.
function(korvo_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PUBLIC;PRIVATE")
  korvo_folder_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  if(KORVO_LIBFUZZER AND NOT name MATCHES "_support$")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# korvo_tests(NAME LINK targets... [DEPENDS programs...] [DISPLAY] [WAITS]): the current folder as a test
# program. GoogleTest's main() is used unless one named under LINK has its own. With DISPLAY each test gets an
# X server. WAITS marks tests that wait for threads, processes, logins or timers: scripts/stress runs those
# (ctest -L waits) on a machine made busy on purpose.
function(korvo_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "DISPLAY;WAITS" "" "LINK;DEPENDS")
  korvo_folder_sources(sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} korvo_test_support GTest::gmock_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(ARG_DISPLAY)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/with-display)
  endif()
  set(labels "")
  if(ARG_WAITS)
    set(labels waits)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300 LABELS "${labels}")
endfunction()

# korvo_fuzzer(LINK targets...): the current folder, fuzz/NAME, as the program fuzz-NAME. A test replays its
# corpus/ folder in every build; with KORVO_LIBFUZZER the program also searches for new inputs.
function(korvo_fuzzer)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "" "LINK")
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(name fuzz-${folder})
  korvo_folder_sources(sources)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  if(KORVO_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE korvo_fuzz_replay)
  endif()
  # Last, so that a test helper's main() is never the one that is taken.
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  add_test(NAME Corpus.${folder} COMMAND ${name} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(korvo_add_folders)
  file(GLOB_RECURSE list_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
  list(REMOVE_ITEM list_files CMakeLists.txt)
  foreach(list_file ${list_files})
    cmake_path(GET list_file PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()
