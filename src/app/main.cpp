/*
 * Installs the out-of-memory handler first, then runs the program inside RunGuarded, given
 * std::cerr.
 */
#include <iostream>

#include "app/app.h"
#include "app/fatal_errors.h"

int main(int argc, char** argv) {
    auraduel::app::InstallOutOfMemoryHandler();
    return auraduel::app::RunGuarded([&] { return auraduel::app::Main(argc, argv); }, std::cerr);
}
