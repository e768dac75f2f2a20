// orvex: the command-line front end that plays the modelling host.
#include "cli.hpp"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return orvex::app::runCommandLine(args, std::cout, std::cerr, std::cin);
}
