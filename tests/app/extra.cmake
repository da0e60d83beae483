# The shortcuts on a real X server: the layout read from it and key events that come in as
# X events. A program of its own, since the tests' processes draw offscreen.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

# A probe on the X server: its own program (not a gtest one), with the sanitizers' options and
# known reports as in every test program, built with the app's tests.
function(sonda_x11 nombre)
  add_executable(${nombre} ${ARGN} ${CMAKE_CURRENT_SOURCE_DIR}/soporte/Sanitizadores.cpp
                            ${TARVELA_COPIAS_QT_VIGILADAS})
  target_include_directories(${nombre} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${nombre} PRIVATE
    TARVELA_SUPRESIONES_LSAN="${CMAKE_CURRENT_SOURCE_DIR}/soporte/lsan-suprimir.txt"
    TARVELA_SUPRESIONES_TSAN="${CMAKE_CURRENT_SOURCE_DIR}/soporte/tsan-suprimir.txt")
  target_link_libraries(${nombre} PRIVATE tarvela_ui PkgConfig::XCB ${CMAKE_DL_LIBS})
  add_dependencies(pruebas_app ${nombre})
endfunction()

# Its engine makes no sound (the tests' sound system without a sound card).
sonda_x11(sonda_teclado ${CMAKE_CURRENT_SOURCE_DIR}/app/atajos/sonda_teclado.cpp
                        ${CMAKE_CURRENT_SOURCE_DIR}/soporte/ProveedorPrueba.cpp)
add_test(NAME teclado_x11 COMMAND xvfb-run -a $<TARGET_FILE:sonda_teclado>)
set_tests_properties(teclado_x11 PROPERTIES TIMEOUT 120)

# The windowed program on a real X server: the application in the probe's own process, then
# tarvela-dj itself in a child, each ended by SIGTERM. The engine plays on "Sin salida".
sonda_x11(sonda_ventana ${CMAKE_CURRENT_SOURCE_DIR}/app/sonda_ventana.cpp
                        ${CMAKE_CURRENT_SOURCE_DIR}/soporte/ControladoresGL.cpp)
add_dependencies(pruebas_app tarvela-dj)
add_test(NAME ventana_x11 COMMAND xvfb-run -a $<TARGET_FILE:sonda_ventana> $<TARGET_FILE:tarvela-dj>)
# No session bus: the accessibility bridge of Qt's X11 platform would open a connection to one
# that Qt never closes, which the sanitizer build reports as a leak (the program in the child
# inherits the same environment). The program itself is not a test program: under
# ThreadSanitizer it gets the known library reports from `entorno_programa` (the probe has the
# same list built in).
set(tiempo_ventana 180)
if(TARVELA_TSAN)
  # Two instrumented windowed programs one after the other: several times slower (the probe
  # waits longer for the program's window too).
  set(tiempo_ventana 600)
endif()
set_tests_properties(ventana_x11 PROPERTIES
  ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:;${entorno_programa}"
  TIMEOUT ${tiempo_ventana})

# The main window on a real display, in each of its layouts: a program of its own run under
# Xvfb (its sources end in "Xvfb.cpp"), on a screen large enough for a 1920 × 1080 window.
file(GLOB ventana CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/ventana/*Xvfb.cpp)
add_executable(pruebas_ventana ${ventana})
target_link_libraries(pruebas_ventana PRIVATE tarvela_pruebas)
target_compile_definitions(pruebas_ventana PRIVATE
  TARVELA_BIN="${CMAKE_CURRENT_BINARY_DIR}"
  TARVELA_SCRIPTS="${CMAKE_SOURCE_DIR}/scripts")
add_test(NAME pruebas_ventana
         COMMAND xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:pruebas_ventana>)
set(entorno_ventana "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:")
if(TARVELA_TSAN)
  # Mesa's software GL compiles its shaders holding more than the 64 locks at once that
  # ThreadSanitizer's deadlock detector can follow, which stops the program: the detector is
  # left off for this test alone, its races still checked.
  list(APPEND entorno_ventana "TSAN_OPTIONS=detect_deadlocks=0")
endif()
set_tests_properties(pruebas_ventana PROPERTIES
  ENVIRONMENT "${entorno_ventana}"
  TIMEOUT 300)

# The capture mode end to end: the program itself, run by a test program of its own under
# Xvfb (its sources end in "Xvfb.cpp"), on a screen large enough for the 1440 × 872 window.
# The pictures stay in build/pruebas/captura/.
file(GLOB captura CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/captura/*Xvfb.cpp)
# Under the sanitizers only its brief form: the captures without tracks, off screen.
prueba_del_programa(pruebas_captura TARVELA_CAPTURA_BREVE ${captura})
target_compile_definitions(pruebas_captura PRIVATE TARVELA_CAPTURAS="${CMAKE_BINARY_DIR}/captura")
add_test(NAME captura_interfaz
         COMMAND xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:pruebas_captura>)
set(entorno_captura "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:"
    ${entorno_programa})
set_tests_properties(captura_interfaz PROPERTIES ENVIRONMENT "${entorno_captura}" TIMEOUT 600)

# The command line's answers are checked on the program itself, with no display.
target_compile_definitions(pruebas_app PRIVATE TARVELA_PROGRAMA="$<TARGET_FILE:tarvela-dj>")

# The window at the sizes of common screens again, at a device pixel ratio of 2 (off screen)
# and on an X server: the one test of the folder's program that checks it, a few seconds each.
add_test(NAME ajuste_ventana_dpr2 COMMAND pruebas_app --gtest_filter=AjusteVentana.*)
set_tests_properties(ajuste_ventana_dpr2 PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2" TIMEOUT 300)
add_test(NAME ajuste_ventana_x11
         COMMAND xvfb-run -a -s "-screen 0 2560x1440x24" $<TARGET_FILE:pruebas_app>
                 --gtest_filter=AjusteVentana.*)
set_tests_properties(ajuste_ventana_x11 PROPERTIES
  ENVIRONMENT "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:"
  TIMEOUT 300)
