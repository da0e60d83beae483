# The recording and timing modes end to end: the program itself run by a test program of its
# own, on the engine self-test's generated tracks, its recordings measured on the sound.
file(GLOB modos CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/selftest/programa/*.cpp)
add_executable(pruebas_modos ${modos})
target_link_libraries(pruebas_modos PRIVATE tarvela_pruebas)
add_dependencies(pruebas_modos tarvela-dj)
target_compile_definitions(pruebas_modos PRIVATE
  TARVELA_PROGRAMA="$<TARGET_FILE:tarvela-dj>"
  TARVELA_BIN="${CMAKE_CURRENT_BINARY_DIR}"
  TARVELA_SCRIPTS="${CMAKE_SOURCE_DIR}/scripts")
# Under the sanitizers only its brief form: the wrong uses, which play no track.
if(TARVELA_SANITIZADORES OR TARVELA_TSAN)
  target_compile_definitions(pruebas_modos PRIVATE TARVELA_MODOS_BREVE=1)
else()
  target_compile_definitions(pruebas_modos PRIVATE TARVELA_MODOS_BREVE=0)
endif()
add_test(NAME modos_programa COMMAND pruebas_modos)
set(entorno_modos "")
# The program it runs is not a test program: it gets the sanitizer's known reports from here.
if(TARVELA_TSAN)
  list(APPEND entorno_modos
       "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/soporte/tsan-suprimir.txt die_after_fork=0")
endif()
# Started first among the long tests: its runs play in real time.
set_tests_properties(modos_programa PROPERTIES ENVIRONMENT "${entorno_modos}" TIMEOUT 600
                     COST 200)
