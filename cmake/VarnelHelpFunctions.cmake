# varnel_add_help_file(TARGET target DIR folder [NAME name] [DESTINATION dir])
#
# Makes a help file for the program TARGET, as translations are made: the
# folder DIR (relative to the current source directory), with its manifest
# varnel.json and its pages, is checked and packed by `varnel pack --strict`
# into help/NAME.varnel beside TARGET's program file whenever TARGET is built
# and a file in DIR has changed. A broken link, a page nothing leads to or
# markup the viewer does not render fails the build. NAME defaults to TARGET.
# With DESTINATION, the directory TARGET is installed to, the help file is
# installed into DESTINATION/help, so that the program finds it beside itself
# there as well.
function(varnel_add_help_file)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIR;NAME;DESTINATION" "")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_TARGET OR NOT arg_DIR)
    message(FATAL_ERROR "usage: varnel_add_help_file(TARGET target DIR folder [NAME name] [DESTINATION dir])")
  endif()
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "varnel_add_help_file: there is no target \"${arg_TARGET}\"")
  endif()
  if(NOT TARGET Varnel::varnel)
    message(FATAL_ERROR "varnel_add_help_file needs varnel, the help file tool: install the package "
                        "libvarnel-help-dev, or set PELLBROOK_TOOLS to ON before adding the bridge's source tree")
  endif()
  if(NOT arg_NAME)
    set(arg_NAME ${arg_TARGET})
  endif()
  cmake_path(ABSOLUTE_PATH arg_DIR BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  if(NOT IS_DIRECTORY ${arg_DIR})
    message(FATAL_ERROR "varnel_add_help_file: the help folder \"${arg_DIR}\" does not exist")
  endif()

  # Where the program file goes: its own output directory or its directory's,
  # and below it the configuration's folder where there is one.
  get_target_property(directory ${arg_TARGET} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT directory)
    get_target_property(directory ${arg_TARGET} BINARY_DIR)
  endif()
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    string(APPEND directory "/$<CONFIG>")
  endif()
  set(file ${directory}/help/${arg_NAME}.varnel)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${arg_DIR}/*)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}/help
    COMMAND Varnel::varnel pack --strict ${arg_DIR} -o ${file}
    DEPENDS Varnel::varnel ${sources}
    COMMENT "Checking and packing the help file ${arg_NAME}.varnel"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${arg_TARGET}_help_${arg_NAME}" help_target)
  add_custom_target(${help_target} DEPENDS ${file})
  add_dependencies(${arg_TARGET} ${help_target})
  if(arg_DESTINATION)
    install(FILES ${file} DESTINATION ${arg_DESTINATION}/help)
  endif()
endfunction()
