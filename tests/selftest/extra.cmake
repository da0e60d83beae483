# The recording and timing modes end to end: the program itself run by a test program of its
# own, on the engine self-test's generated tracks, its recordings measured on the sound. Under
# the sanitizers only its brief form: the wrong uses, which play no track.
file(GLOB modos CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/selftest/programa/*.cpp)
prueba_del_programa(pruebas_modos TARVELA_MODOS_BREVE ${modos})
add_test(NAME modos_programa COMMAND pruebas_modos)
# Started first among the long tests: its runs play in real time.
set_tests_properties(modos_programa PROPERTIES ENVIRONMENT "${entorno_programa}" TIMEOUT 600
                     COST 200)
