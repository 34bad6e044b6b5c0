# Debian packages, from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr
# (so that the libraries go to the multiarch directory) and `cpack -G DEB`:
#   brivex              the viewer program Brivex.exe and its window module
#                       in /usr/lib/brivex, for every application
#   pellbrook           the demo program and its help file in /usr/lib/pellbrook,
#                       the launcher, the desktop entry, the icon and the
#                       AppStream metadata; it starts the viewer of brivex
#   libvarnel-help1     the C interface's shared library, libvarnel-help.so.1
#   libvarnel-help-dev  the headers, static libraries and CMake package
#                       VarnelHelp for applications that build on the bridge,
#                       the C header with its link name and pkg-config file,
#                       and the varnel tool for writing help files
# and, for each, NAME-dbgsym_*.ddeb with the programs' debugging symbols.
# Build it with debugging information (RelWithDebInfo): the packages get the
# programs stripped. Each description's first line is the package's summary.
set(CPACK_PACKAGE_NAME pellbrook)
set(CPACK_PACKAGE_VENDOR "Varnel")
set(CPACK_PACKAGE_CONTACT "Pellbrook developers <pellbrook@varnel.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.varnel.example/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL viewer app dev runtime)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE pellbrook)
# The runtime libraries the programs link, as the shared objects declare them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# What dh_strip would also do, and what CMake 3.25's generator gets wrong.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackagingStrip.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackagingMend.cmake)
# Qt finds its display plugins at run time; no shared object names them.
set(pellbrook_shows_windows "qt6-qpa-plugins")
set(pellbrook_same_version "(= ${CPACK_PACKAGE_VERSION})")

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME brivex)
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS "${pellbrook_shows_windows}")
# xdg-open hands the pages' web and mail links to the desktop's programs.
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_VIEWER_DESCRIPTION "Varnel help viewer
Brivex.exe shows Varnel help files, one window per file, with their contents,
keyword index and search beside the page. Applications built on the Varnel
help bridge start it with one command line for each help request, from
/usr/lib/brivex.")

set(CPACK_DEBIAN_APP_PACKAGE_NAME pellbrook)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "brivex ${pellbrook_same_version}, ${pellbrook_shows_windows}")
# Qt's own words (buttons, the print and file dialogs) in the user's language.
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_APP_DESCRIPTION "Varnel help bridge demo
Pellbrook is a small desktop program that shows how an application gets
context help, keyword help, topics and the table of contents from the Varnel
help viewer through the Varnel help bridge. It comes with a sample help
file.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvarnel-help-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# varnel guesses a help file's language with libexttextcat's models, which no
# shared object names.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "brivex ${pellbrook_same_version}, libvarnel-help1 ${pellbrook_same_version}, \
libicu-dev, cmake (>= 3.25), libexttextcat-data")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev, libxcb1-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "Varnel help bridge for C++ applications (development files)
The Varnel help bridge turns an application's help requests into command
lines for the Varnel help viewer. This package holds its headers, static
libraries and the CMake package VarnelHelp (targets Varnel::HelpBridge and,
with the component Qt, Varnel::HelpQt and Varnel::HelpWidgets, help for plain
Qt Widgets applications; the viewer program as Varnel::Viewer, and
varnel_add_help_file), and the varnel tool, which packs and checks help
files. For C programs, it has the header varnel-help.h of the C interface,
with its pkg-config file varnel-help and the CMake target Varnel::HelpC.")

# The C interface's library, named after its SONAME, with the symbols it
# exports and their versions (packaging/libvarnel-help1.symbols, checked
# against the library by scripts/test-package), its shlibs entry, and the
# dynamic linker's cache renewed by a trigger rather than by maintainer
# scripts.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvarnel-help1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS brivex)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
foreach(control IN ITEMS symbols shlibs triggers)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/libvarnel-help1.${control}
    ${CMAKE_CURRENT_BINARY_DIR}/control/libvarnel-help1/${control} COPYONLY)
  list(APPEND CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/control/libvarnel-help1/${control})
endforeach()
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Varnel help for C programs (shared library)
The Varnel help bridge turns an application's help requests into command
lines for the Varnel help viewer. This library offers it to programs in C
and to every language with a C foreign-function interface, whatever their
toolkit: F1 help by context number, keywords, topics with anchors and the
table of contents, and help windows closed when the program ends.")

# What every package carries for Debian: the changelog, whose version must be
# the project's, the copyright file, and lintian's overrides with their reasons.
if(NOT PELLBROOK_INSTALL)
  include(CPack)
  return()
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog pellbrook_changelog_head LIMIT_COUNT 1)
if(NOT pellbrook_changelog_head MATCHES "^pellbrook \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${pellbrook_changelog_head}\", "
                      "not with the version ${CPACK_PACKAGE_VERSION}")
endif()
pellbrook_compress(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_target(pellbrook_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/${package}.lintian-overrides)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${package}.lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
  endif()
endforeach()

include(CPack)
