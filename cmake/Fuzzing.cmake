# A fuzz target. With PELLBROOK_FUZZ (clang) it is a libFuzzer program; in the
# other test builds the same source is linked with a main that replays its
# seed corpus, CORPUS (kept in the tree), as a CTest test of LABEL (unit by
# default; ENVIRONMENT for what the target needs).
if(BUILD_TESTING AND NOT PELLBROOK_FUZZ AND NOT WIN32)
  # Where clang keeps the fuzzers' input reader, for builds with another compiler.
  file(GLOB pellbrook_clang_includes /usr/lib/llvm-*/lib/clang/*/include)
  find_path(PELLBROOK_FUZZED_DATA_PROVIDER_DIR fuzzer/FuzzedDataProvider.h HINTS ${pellbrook_clang_includes})
  if(NOT PELLBROOK_FUZZED_DATA_PROVIDER_DIR)
    message(FATAL_ERROR "fuzzer/FuzzedDataProvider.h (clang's) is missing; scripts/ensure-deps installs it")
  endif()
  # That header alone: the folder beside it holds clang's own C headers.
  configure_file(${PELLBROOK_FUZZED_DATA_PROVIDER_DIR}/fuzzer/FuzzedDataProvider.h
                 ${PROJECT_BINARY_DIR}/fuzz-include/fuzzer/FuzzedDataProvider.h COPYONLY)
endif()

function(pellbrook_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(PELLBROOK_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(BUILD_TESTING)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplay.cpp)
    target_include_directories(${name} SYSTEM PRIVATE ${PROJECT_BINARY_DIR}/fuzz-include)
    if(NOT ARG_LABEL)
      set(ARG_LABEL unit)
    endif()
    add_test(NAME ${name}.Corpus COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name}.Corpus PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    return()
  endif()
  pellbrook_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
