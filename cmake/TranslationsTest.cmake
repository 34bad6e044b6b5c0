# pellbrook_translations_test(NAME name TS_FILES file.ts... SOURCES file.cpp...
#                             [OPTIONS lupdate-option...] [PLURALS_ONLY file.ts])
#
# A test, labelled unit, that fails when one of the .ts files lacks a message
# of the sources, as lupdate with OPTIONS finds them (CheckTranslations.cmake).
function(pellbrook_translations_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;PLURALS_ONLY" "TS_FILES;SOURCES;OPTIONS")
  set(sources_file ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}-sources.txt)
  string(REPLACE ";" "\n" sources_lines "${arg_SOURCES}")
  file(WRITE ${sources_file} "${sources_lines}\n")
  set(plurals "")
  if(arg_PLURALS_ONLY)
    set(plurals -DPLURALS_ONLY=${arg_PLURALS_ONLY})
  endif()
  add_test(NAME ${arg_NAME}
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate> -DSOURCES_FILE=${sources_file}
      "-DTS_FILES=${arg_TS_FILES}" "-DOPTIONS=${arg_OPTIONS}" ${plurals}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}-work -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake)
  set_tests_properties(${arg_NAME} PROPERTIES LABELS unit)
endfunction()
