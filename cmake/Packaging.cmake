# Debian packages, from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr
# (so that the libraries go to the multiarch directory) and `cpack -G DEB`:
#   pellbrook           the demo program, the stand-in viewer and the sample
#                       help file in /usr/lib/pellbrook, the launcher, the
#                       desktop entry and the icon
#   libvarnel-help-dev  the headers, static libraries and CMake package
#                       VarnelHelp for applications that build on the bridge,
#                       and the varnel tool for writing help files
# Each description's first line is the package's summary.
set(CPACK_PACKAGE_NAME pellbrook)
set(CPACK_PACKAGE_VENDOR "Varnel")
set(CPACK_PACKAGE_CONTACT "Pellbrook developers <pellbrook@varnel.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.varnel.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime libraries the programs link, as the shared objects declare them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_APP_PACKAGE_NAME pellbrook)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION doc)
# Qt's own words (buttons, the print and file dialogs) in the user's language.
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_APP_DESCRIPTION "Varnel help bridge demo
Pellbrook is a small desktop program that shows how an application gets
context help, keyword help, topics and the table of contents from the Varnel
help viewer through the Varnel help bridge. It comes with a stand-in viewer
program and a sample help file.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvarnel-help-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libicu-dev, cmake (>= 3.25)")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev, libxcb1-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "Varnel help bridge for C++ applications (development files)
The Varnel help bridge turns an application's help requests into command
lines for the Varnel help viewer. This package holds its headers, static
libraries and the CMake package VarnelHelp (targets Varnel::HelpBridge and,
with the component Qt, Varnel::HelpQt), and the varnel tool, which packs and
checks help files.")

include(CPack)
