# mostrarEnCarpeta talks to the desktop's session bus, which a process connects to once for
# its whole life: its test is a program of its own, run under a session bus of its own (with
# a configuration that starts no service, so no real file manager is ever woken) and run
# again without any bus.
add_executable(prueba_mostrar_en_carpeta
               ${CMAKE_CURRENT_SOURCE_DIR}/plataforma/prueba_mostrar_en_carpeta.cpp)
target_link_libraries(prueba_mostrar_en_carpeta PRIVATE tarvela_pruebas)
find_program(DBUS_RUN_SESSION dbus-run-session)
if(DBUS_RUN_SESSION)
  add_test(NAME mostrarEnCarpeta
           COMMAND ${DBUS_RUN_SESSION}
                   --config-file=${CMAKE_CURRENT_SOURCE_DIR}/plataforma/bus-prueba.conf --
                   $<TARGET_FILE:prueba_mostrar_en_carpeta> --gtest_filter=MostrarEnCarpetaConBus.*)
else()
  # scripts/instalar-dependencias installs it; without it there is no bus to test against.
  add_test(NAME mostrarEnCarpeta
           COMMAND ${CMAKE_COMMAND} -E echo
                   "Falta dbus-run-session (paquete dbus-daemon): no hay bus de sesión, se omite")
  set_tests_properties(mostrarEnCarpeta PROPERTIES SKIP_REGULAR_EXPRESSION "se omite")
endif()
add_test(NAME mostrarEnCarpeta_sinBus
         COMMAND prueba_mostrar_en_carpeta --gtest_filter=MostrarEnCarpetaSinBus.*)
set_tests_properties(mostrarEnCarpeta_sinBus PROPERTIES
                     ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tarvela-sin-bus")
set_tests_properties(mostrarEnCarpeta mostrarEnCarpeta_sinBus PROPERTIES TIMEOUT 120)
# A recording killed halfway, for the tests of what such a recording leaves behind.
add_executable(sonda_grabacion ${CMAKE_CURRENT_SOURCE_DIR}/plataforma/sonda_grabacion.cpp)
target_link_libraries(sonda_grabacion PRIVATE tarvela_motor)
add_dependencies(pruebas_plataforma sonda_grabacion)
