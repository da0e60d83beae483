#pragma once

// Runs a program of the system (no shell) for the benchmarks and waits for it.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tarvela::bench {

// True when the program ran and exited with 0. `callado` sends its output to /dev/null.
inline bool ejecutar(std::vector<std::string> args, bool callado = false) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        if (callado &&
            (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)))
            ::_exit(126);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

} // namespace tarvela::bench
