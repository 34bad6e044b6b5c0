# The Win32 half of the application layer: the system's own controls, no Qt.
add_library(pellbrook_vcl STATIC
  ControlHelp.cpp
  ApplicationHelp.cpp
  ExceptionDisplay.cpp
  DialogParts.cpp
  win32/Vcl.Controls.cpp
  win32/Vcl.StdCtrls.cpp
  win32/Vcl.Forms.cpp
  win32/Vcl.HelpKey.cpp
  win32/Vcl.Dialogs.cpp
)
# The declarations are shared; Vcl.Native.hpp comes from the half.
target_include_directories(pellbrook_vcl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/win32)
# Windows 7's headers for the messages of later systems, which the program
# handles where they come; functions newer than Vista are looked up at run time.
target_compile_definitions(pellbrook_vcl PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
target_link_libraries(pellbrook_vcl PUBLIC pellbrook_platform PRIVATE comctl32 gdi32 user32)
pellbrook_warnings(pellbrook_vcl)

if(BUILD_TESTING)
  add_subdirectory(tests/win32)
endif()
