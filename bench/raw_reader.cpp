// raw_reader FILE: reads every row of the tables a compilation reads, in one transaction, and prints the
// rows read and the CPU time used: the floor that compile_bench compares the compilation with.
#include "raw_reader.hpp"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: raw_reader FILE\n");
        return 2;
    }
    try {
        const auto r = orvex::bench::leerTablas(argv[1]);
        std::printf("rows=%ld cpu=%.3fs\n", r.filas, r.cpu);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "raw_reader: %s\n", e.what());
        return 1;
    }
    return 0;
}
