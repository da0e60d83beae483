# The shortcuts on a real X server: the layout read from it and key events that come in as
# X events. A program of its own, since the tests' processes draw offscreen.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# Its engine makes no sound (the tests' sound system without a sound card).
add_executable(sonda_teclado ${CMAKE_CURRENT_SOURCE_DIR}/app/sonda_teclado.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/soporte/ProveedorPrueba.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/soporte/Sanitizadores.cpp)
target_include_directories(sonda_teclado PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The sanitizers' options and known reports, as in every test program.
target_compile_definitions(sonda_teclado PRIVATE
  TARVELA_SUPRESIONES_LSAN="${CMAKE_CURRENT_SOURCE_DIR}/soporte/lsan-suprimir.txt"
  TARVELA_SUPRESIONES_TSAN="${CMAKE_CURRENT_SOURCE_DIR}/soporte/tsan-suprimir.txt")
target_link_libraries(sonda_teclado PRIVATE tarvela_ui PkgConfig::XCB)
add_dependencies(pruebas_app sonda_teclado)
add_test(NAME teclado_x11 COMMAND xvfb-run -a $<TARGET_FILE:sonda_teclado>)
set_tests_properties(teclado_x11 PROPERTIES TIMEOUT 120)

# The main window on a real display, in each of its layouts: a program of its own run under
# Xvfb (its sources end in "Xvfb.cpp"), on a screen large enough for a 1920 × 1080 window.
file(GLOB ventana CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*Xvfb.cpp)
add_executable(pruebas_ventana ${ventana})
target_link_libraries(pruebas_ventana PRIVATE tarvela_pruebas)
target_compile_definitions(pruebas_ventana PRIVATE
  TARVELA_BIN="${CMAKE_CURRENT_BINARY_DIR}"
  TARVELA_SCRIPTS="${CMAKE_SOURCE_DIR}/scripts")
add_test(NAME pruebas_ventana
         COMMAND xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:pruebas_ventana>)
set_tests_properties(pruebas_ventana PROPERTIES
  ENVIRONMENT "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:"
  TIMEOUT 300)
