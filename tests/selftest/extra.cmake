# The capture mode end to end: the program itself, run by a test program of its own under
# Xvfb (its sources end in "Xvfb.cpp"), on a screen large enough for the 1440 × 872 window.
# The pictures stay in build/pruebas/captura/.
file(GLOB captura CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/selftest/*Xvfb.cpp)
add_executable(pruebas_captura ${captura})
target_link_libraries(pruebas_captura PRIVATE tarvela_pruebas)
add_dependencies(pruebas_captura tarvela-dj)
target_compile_definitions(pruebas_captura PRIVATE
  TARVELA_PROGRAMA="$<TARGET_FILE:tarvela-dj>"
  TARVELA_CAPTURAS="${CMAKE_BINARY_DIR}/captura"
  TARVELA_BIN="${CMAKE_CURRENT_BINARY_DIR}"
  TARVELA_SCRIPTS="${CMAKE_SOURCE_DIR}/scripts")
# Under the sanitizers only its brief form: the captures without tracks, off screen.
if(TARVELA_SANITIZADORES OR TARVELA_TSAN)
  target_compile_definitions(pruebas_captura PRIVATE TARVELA_CAPTURA_BREVE=1)
else()
  target_compile_definitions(pruebas_captura PRIVATE TARVELA_CAPTURA_BREVE=0)
endif()
add_test(NAME captura_interfaz
         COMMAND xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:pruebas_captura>)
set(entorno_captura "TARVELA_XVFB=1;QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:")
# The program it runs is not a test program: it gets the sanitizer's known reports from here.
if(TARVELA_TSAN)
  list(APPEND entorno_captura
       "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/soporte/tsan-suprimir.txt die_after_fork=0")
endif()
set_tests_properties(captura_interfaz PROPERTIES ENVIRONMENT "${entorno_captura}" TIMEOUT 600)
