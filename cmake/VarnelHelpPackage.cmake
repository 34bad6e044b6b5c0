# The CMake package VarnelHelp, for applications that find_package it:
#   Varnel::HelpBridge    the bridge; linking it registers the viewer at start-up
#   Varnel::HelpQt        the application layer on Qt Widgets (component Qt)
#   Varnel::HelpC         the C interface: libvarnel-help and varnel-help.h
#   Varnel::HelpWidgets   help for plain Qt Widgets applications (component Qt)
#   Varnel::Viewer        the viewer program, for the application to hand its
#                         path to the bridge (HelpViewer->SetViewerApp)
#   Varnel::varnel        the help file tool
#   varnel_add_help_file  makes a program's help file at build time
# Headers go to include/varnel, so that their short names meet no other
# library's in a shared include directory. A project with this tree as its
# subproject gets the same names.
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/VarnelHelpFunctions.cmake)

# The viewer program: this build's, or where the viewer's Debian package puts it.
if(TARGET pellbrook_brivex)
  add_executable(Varnel::Viewer ALIAS pellbrook_brivex)
elseif(NOT WIN32)
  add_executable(Varnel::Viewer IMPORTED GLOBAL)
  set_target_properties(Varnel::Viewer PROPERTIES IMPORTED_LOCATION /usr/${BRIVEX_INSTALL_DIR}/Brivex.exe)
endif()

# Each public header must compile on its own; all_verify_interface_header_sets
# builds one file per header to show it.
if(PROJECT_IS_TOP_LEVEL)
  set_property(TARGET pellbrook_platform pellbrook_viewer_archive PROPERTY VERIFY_INTERFACE_HEADER_SETS ON)
  if(TARGET pellbrook_vcl)
    set_property(TARGET pellbrook_vcl PROPERTY VERIFY_INTERFACE_HEADER_SETS ON)
  endif()
endif()

if(NOT PELLBROOK_INSTALL)
  return()
endif()

set(VARNEL_HELP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VarnelHelp)
set(VARNEL_HELP_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/varnel)

install(TARGETS pellbrook_platform pellbrook_viewer_archive pellbrook_viewer EXPORT VarnelHelpTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  FILE_SET HEADERS DESTINATION ${VARNEL_HELP_INCLUDE_DIR} COMPONENT dev)
install(EXPORT VarnelHelpTargets NAMESPACE Varnel:: DESTINATION ${VARNEL_HELP_CMAKE_DIR} COMPONENT dev)
# The application layer's Qt half is Varnel::HelpQt, with the desktop library
# it links (its headers stay inside); the Win32 half is not part of the
# package yet.
if(TARGET pellbrook_vcl AND NOT WIN32)
  install(TARGETS pellbrook_vcl pellbrook_desktop pellbrook_desktop_qt EXPORT VarnelHelpQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    FILE_SET HEADERS DESTINATION ${VARNEL_HELP_INCLUDE_DIR} COMPONENT dev
    FILE_SET native_headers DESTINATION ${VARNEL_HELP_INCLUDE_DIR} COMPONENT dev)
  install(EXPORT VarnelHelpQtTargets NAMESPACE Varnel:: DESTINATION ${VARNEL_HELP_CMAKE_DIR} COMPONENT dev)
endif()
# The help layer for plain Qt Widgets applications needs what the component
# Qt finds, so it comes with it.
if(TARGET pellbrook_help_widgets)
  install(TARGETS pellbrook_help_widgets EXPORT VarnelHelpQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    FILE_SET HEADERS DESTINATION ${VARNEL_HELP_INCLUDE_DIR} COMPONENT dev)
endif()

# The programs, each where it was built: the viewer in its own package, the
# tool in the development package.
if(TARGET pellbrook_brivex)
  install(EXPORT VarnelHelpViewerTargets NAMESPACE Varnel:: DESTINATION ${VARNEL_HELP_CMAKE_DIR} COMPONENT dev)
endif()
if(TARGET pellbrook_varnel)
  install(EXPORT VarnelHelpToolTargets NAMESPACE Varnel:: DESTINATION ${VARNEL_HELP_CMAKE_DIR} COMPONENT dev)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VarnelHelpConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VarnelHelpConfig.cmake
  INSTALL_DESTINATION ${VARNEL_HELP_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VarnelHelpConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/VarnelHelpConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VarnelHelpConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VarnelHelpFunctions.cmake
  DESTINATION ${VARNEL_HELP_CMAKE_DIR} COMPONENT dev)
