# The checks that need a real display (OpenGL, screens, windows) are a program of their own,
# run under Xvfb with two screens: Qt's xcb platform sees each X screen as a QScreen. Its
# sources end in "Xvfb.cpp", so the offscreen executable above leaves them out.
file(GLOB_RECURSE xvfb CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*Xvfb.cpp)
add_executable(pruebas_ui_xvfb ${xvfb})
target_link_libraries(pruebas_ui_xvfb PRIVATE tarvela_pruebas)
target_compile_definitions(pruebas_ui_xvfb PRIVATE
  TARVELA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  TARVELA_BIN="${CMAKE_CURRENT_BINARY_DIR}")
# One process for all its tests: each Xvfb takes a moment to start.
add_test(NAME pruebas_ui_xvfb
         COMMAND xvfb-run -a -s "-screen 0 1280x800x24 -screen 1 1024x768x24"
                 $<TARGET_FILE:pruebas_ui_xvfb>)
# The X11 platform whatever the shell sets (the other test programs run off screen). No session
# bus: the accessibility bridge of Qt's X11 platform would open a connection to one that Qt
# never closes, which the sanitizer build reports as a leak.
set_tests_properties(pruebas_ui_xvfb PROPERTIES
  ENVIRONMENT "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:"
  TIMEOUT 300)
