# A probe run in a child process, because the data folder and the settings store are
# fixed for the life of a process.
add_executable(sonda_rutas ${CMAKE_CURRENT_SOURCE_DIR}/audio/sonda_rutas.cpp)
target_link_libraries(sonda_rutas PRIVATE tarvela_motor)
add_dependencies(pruebas_audio sonda_rutas)
