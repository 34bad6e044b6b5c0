# The Windows package, from the cross build (`cpack` in build/windows): a zip
# and an installer made with NSIS (Debian's nsis), each holding
#   Pellbrook.exe                  with its version record and manifest
#   help\Varnel-Kodo-Help.varnel   packed by the build machine's varnel
#   Redist\README.txt              what to put beside it: the viewer program
# The installer installs into Program Files\Pellbrook, adds a Start-menu entry
# and an uninstaller, and registers it with the system's list of programs;
# `/S` installs and uninstalls silently.
set(CPACK_PACKAGE_NAME Pellbrook)
set(CPACK_PACKAGE_VENDOR "Varnel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Varnel help bridge demo")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.varnel.example/")
set(CPACK_PACKAGE_FILE_NAME "Pellbrook-${PROJECT_VERSION}-win64")
set(CPACK_GENERATOR ZIP NSIS)
# The program only, without the development files; the debug build's symbols
# stripped.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};app;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellbrook)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellbrook)
# Start-menu entry: the program file (without .exe) and the entry's name.
set(CPACK_PACKAGE_EXECUTABLES Pellbrook Pellbrook)

# A 64-bit installer for a 64-bit program: it installs into the 64-bit
# Program Files and registers in the 64-bit registry, and needs no 32-bit
# subsystem.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Pellbrook)
set(CPACK_NSIS_PACKAGE_NAME Pellbrook)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME Pellbrook.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.varnel.example/")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

if(NOT PELLBROOK_HOST_VARNEL)
  message(WARNING "PELLBROOK_HOST_VARNEL is not set: the Windows package will lack the help file "
                  "(scripts/test-windows sets it)")
endif()

include(CPack)
