# Our own targets get the full set of warnings; third-party headers do not.
# Whether a warning stops the build is the builder's choice: our presets and CI
# set CMAKE_COMPILE_WARNING_AS_ERROR, while a packager's plain build with
# another compiler or optimisation level still builds and shows what it found.
function(pellbrook_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  endif()
endfunction()

# A GoogleTest program with its cases registered in CTest. LABEL tells the
# sanitizer run which programs need no display.
function(pellbrook_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pellbrook_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  # A cross-built program can only list its cases through the emulator, which
  # the test run has and the build may not; so list them when the tests run.
  if(CMAKE_CROSSCOMPILING)
    set(discovery DISCOVERY_MODE PRE_TEST)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60 ${discovery})
endfunction()
