/*
 * Hands the process's arguments to Arranque::main and returns its status.
 */
#include "app/Arranque.h"

int main(int argc, char** argv) {
    return tarvela::Arranque::main(argc, argv);
}
