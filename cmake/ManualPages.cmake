# Files Debian keeps compressed (manual pages, changelogs) are installed as
# gzip -9n makes them: the same file gives the same bytes, without a name or a
# date inside.
find_program(PELLBROOK_GZIP gzip REQUIRED)

# Makes OUTPUT, the compressed copy of INPUT, when INPUT changes.
function(pellbrook_compress input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${output}.tmp
    COMMAND ${PELLBROOK_GZIP} -9nf ${output}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp.gz ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()

# Installs the manual page PAGE (its name ends in the section, such as
# varnel.1) compressed into the section's folder, with the install rules'
# default component where it is called.
function(pellbrook_manual_page page)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  string(MAKE_C_IDENTIFIER ${name} target)
  pellbrook_compress(${page} ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_target(pellbrook_manual_page_${target} ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
