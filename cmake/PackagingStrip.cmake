# Run by CPack on the files it is about to package (CPACK_PRE_BUILD_SCRIPTS),
# before it moves the programs' debugging information into the -dbgsym
# packages: what dh_strip would take out and CPack leaves in. The static
# libraries lose their debugging information, notes and comments, which nobody
# linking them needs; the programs and modules their compilers' comments.
find_program(objcopy NAMES objcopy REQUIRED)

function(run_objcopy file)
  execute_process(COMMAND ${objcopy} ${ARGN} ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Unable to strip \"${file}\": objcopy ended with ${status}")
  endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  if(file MATCHES "\\.a$")
    run_objcopy(${file} --strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives)
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    run_objcopy(${file} --remove-section=.comment)
  endif()
endforeach()
