# varnel_add_help_file(TARGET target {DIR folder | SOURCE source} [NAME name]
#                      [DESTINATION dir] [STRICT ON|OFF] [DEPENDS file-or-target...])
#
# Makes a help file for the program TARGET, as translations are made: the
# source is checked and packed by `varnel pack` into help/NAME.varnel beside
# TARGET's program file whenever TARGET is built and a file the source is
# made of has changed. The source (relative to the current source directory)
# is one of what varnel pack reads: a folder with its manifest varnel.json and
# its pages (or of Markdown or HTML pages without one), a Qt help project
# (.qhp), an HTML Help project (.hhp) or a Qt help file (.qch); DIR names a
# folder, SOURCE any of them. A project that the build makes itself (Sphinx's
# or Doxygen's output) names, with DEPENDS, the files or targets that make
# it. With STRICT, on by default for a folder an author writes, off for the
# projects of documentation tools, whose markup the author does not choose,
# a warning fails the build as an error does: a broken link, a page nothing
# leads to or markup the viewer does not render. NAME defaults to TARGET.
# With DESTINATION, the directory TARGET is installed to, the help file is
# installed into DESTINATION/help, so that the program finds it beside itself
# there as well.
function(varnel_add_help_file)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIR;SOURCE;NAME;DESTINATION;STRICT" "DEPENDS")
  set(usage "usage: varnel_add_help_file(TARGET target {DIR folder | SOURCE source} [NAME name] "
            "[DESTINATION dir] [STRICT ON|OFF] [DEPENDS file-or-target...])")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_TARGET OR (NOT arg_DIR AND NOT arg_SOURCE) OR (arg_DIR AND arg_SOURCE))
    message(FATAL_ERROR ${usage})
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
  if(arg_DIR)
    set(arg_SOURCE ${arg_DIR})
  endif()
  cmake_path(ABSOLUTE_PATH arg_SOURCE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  if(arg_DIR AND NOT IS_DIRECTORY ${arg_SOURCE})
    message(FATAL_ERROR "varnel_add_help_file: the help folder \"${arg_SOURCE}\" does not exist")
  endif()
  if(NOT EXISTS ${arg_SOURCE} AND NOT arg_DEPENDS)
    message(FATAL_ERROR "varnel_add_help_file: the help source \"${arg_SOURCE}\" does not exist; name what makes "
                        "it with DEPENDS")
  endif()
  if(IS_DIRECTORY ${arg_SOURCE})
    set(kind folder)
  else()
    cmake_path(GET arg_SOURCE EXTENSION LAST_ONLY extension)
    string(TOLOWER "${extension}" extension)
    if(NOT extension MATCHES "^\\.(qhp|hhp|qch)$")
      message(FATAL_ERROR "varnel_add_help_file: \"${arg_SOURCE}\" is no help source varnel reads: a folder, a Qt "
                          "help project (.qhp), an HTML Help project (.hhp) or a Qt help file (.qch)")
    endif()
    set(kind project)
  endif()
  if(NOT DEFINED arg_STRICT)
    if(kind STREQUAL "folder")
      set(arg_STRICT ON)
    else()
      set(arg_STRICT OFF)
    endif()
  endif()
  set(strict "")
  if(arg_STRICT)
    set(strict --strict)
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

  # The files the source is made of: varnel names them as it packs, in a
  # depfile, so that a changed page packs again; a folder's are found anew at
  # each build, so that a new page does too.
  set(sources ${arg_SOURCE})
  if(kind STREQUAL "folder")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${arg_SOURCE}/*)
  endif()
  string(MAKE_C_IDENTIFIER "${arg_TARGET}_help_${arg_NAME}" help_target)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${help_target}.d)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}/help
    COMMAND Varnel::varnel pack ${strict} ${arg_SOURCE} -o ${file} --depfile ${depfile}
    DEPENDS Varnel::varnel ${sources} ${arg_DEPENDS}
    DEPFILE ${depfile}
    COMMENT "Checking and packing the help file ${arg_NAME}.varnel"
    VERBATIM)
  add_custom_target(${help_target} DEPENDS ${file})
  add_dependencies(${arg_TARGET} ${help_target})
  if(arg_DESTINATION)
    install(FILES ${file} DESTINATION ${arg_DESTINATION}/help)
  endif()
endfunction()
