/*
 * Passes the arguments and standard streams on and returns the status.
 */
#include <iostream>

#include "app/Program.h"

int main(int argc, char** argv) {
    return Vitrok::App::RunCommandLine(argc, argv, std::cout, std::cerr,
                                       Vitrok::App::Ending::Quick);
}
