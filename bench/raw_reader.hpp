#pragma once
// The floor of a compilation's cost: a plain program that reads every row (every column of it) of the
// tables the compiler reads, in one read transaction, with SQLite's C interface and nothing else.
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <time.h>

namespace orvex::bench {

// CPU seconds used by this process so far.
inline double cpuSegundos() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Lectura {
    long filas = 0;
    double cpu = 0; // seconds
};

// Reads the package, element, attribute, connector and diagram tables of the file whole.
inline Lectura leerTablas(const std::string& archivo) {
    const double inicio = cpuSegundos();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + archivo);
    }
    Lectura r;
    long long suma = 0; // keeps the reads from being optimised away
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* tabla : {"t_package", "t_object", "t_attribute", "t_connector", "t_diagram"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + tabla;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        const int columnas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++r.filas;
            for (int i = 0; i < columnas; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    suma += sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    suma += static_cast<long long>(sqlite3_column_double(st, i));
                    break;
                case SQLITE_TEXT:
                    suma += sqlite3_column_text(st, i)[0] + sqlite3_column_bytes(st, i);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    r.cpu = cpuSegundos() - inicio;
    if (suma == 42) r.filas += 0; // uses suma
    return r;
}

} // namespace orvex::bench
