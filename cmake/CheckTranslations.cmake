# Fails when a translation lacks a message of the sources: lupdate runs over
# the sources into a copy of each .ts file, and a message it leaves unfinished
# is one nobody translated yet. Run with -DLUPDATE=... -DSOURCES_FILE=...
# -DTS_FILES="a.ts;b.ts" -DWORK=dir [-DOPTIONS="..."] [-DPLURALS_ONLY="en.ts"].
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${SOURCES_FILE}" sources)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failed "")
foreach(ts ${TS_FILES})
  get_filename_component(name "${ts}" NAME)
  file(COPY_FILE "${ts}" "${WORK}/${name}")
  execute_process(COMMAND "${LUPDATE}" ${OPTIONS} ${sources} -ts "${WORK}/${name}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${output}")
  endif()
  file(READ "${WORK}/${name}" text)
  # English needs only its plural forms; the source texts are English already.
  if(name IN_LIST PLURALS_ONLY)
    string(REGEX MATCHALL "<message numerus=\"yes\">[^<]*<source>[^<]*</source>[^<]*<translation type=\"unfinished\""
      missing "${text}")
  else()
    string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"unfinished\"" missing "${text}")
  endif()
  foreach(entry ${missing})
    string(REGEX REPLACE ".*<source>([^<]*)</source>.*" "\\1" source "${entry}")
    string(APPEND failed "\n  ${name}: ${source}")
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "Untranslated messages (translate them in the .ts file, see README):${failed}")
endif()
