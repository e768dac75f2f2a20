// Class model compiler at scale: generates a repository file with N classes and compiles its root package.
// Prints the generation time, the compile time, what the model holds and the peak memory (getrusage) for
// N = 1,000, 10,000 and 50,000 (or the sizes given as arguments), each in a fresh child process so that the
// peak of one size does not hide the next.
//
// Generated model, per package of 100 classes (packages grouped ten to a parent package under the root):
// - 5 enumerations of 4 literals; 3 attributes per class (int, string, date); every tenth class abstract;
// - one association per class to another class (four in five in the same package, otherwise anywhere), with
//   roles and multiplicities; one in ten an aggregation, one in twenty a composition; one in ten unnamed and
//   one in twenty without a multiplicity at the origin (warnings);
// - one class in five with an attribute typed by an enumeration (an association to it with a role);
// - one class in five inheriting from an earlier class of its package;
// - two association classes bound to associations of their package, and one class inheriting from one of
//   them (a conversion into an association class);
// - one dependency per twenty classes (CM0020) and a note linked to a class.
// With --sin-indices the file keeps only the primary keys, as the host's own sample does; by default it
// gets indexes on the columns the host stand-in filters by, as a maintained project file has.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/host/repository.hpp"

using namespace orvex;
using Reloj = std::chrono::steady_clock;

namespace {

double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

long picoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

class Sql {
public:
    explicit Sql(const std::filesystem::path& archivo) {
        if (sqlite3_open(archivo.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the file");
    }
    ~Sql() {
        for (auto* s : sentencias_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string texto = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(texto);
        }
    }
    sqlite3_stmt* preparar(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        sentencias_.push_back(s);
        return s;
    }
    // Binds the values in order (ints and texts) and runs an insert; returns the new row id.
    template <class... Args>
    std::int32_t insertar(sqlite3_stmt* s, const Args&... args) {
        sqlite3_reset(s);
        int i = 1;
        (bind(s, i++, args), ...);
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_));
    }

private:
    static void bind(sqlite3_stmt* s, int i, int v) { sqlite3_bind_int(s, i, v); }
    static void bind(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    static void bind(sqlite3_stmt* s, int i, const char* v) { sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT); }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> sentencias_;
};

struct Generado {
    std::int32_t raiz = 0;
    int clases = 0, enumeradores = 0, atributos = 0, conectores = 0;
};

// A small deterministic generator (the same model for every run).
struct Azar {
    std::uint64_t estado = 88172645463325252ull;
    std::uint32_t operator()(std::uint32_t n) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        return static_cast<std::uint32_t>(estado % n);
    }
};

Generado generar(const std::filesystem::path& archivo, int n, bool indices) {
    host::Repository::create(archivo)->close();
    Sql db(archivo);
    db.exec("BEGIN");
    auto paquete = db.preparar("INSERT INTO t_package (Name, Parent_ID) VALUES (?, ?)");
    auto objetoPaquete =
        db.preparar("INSERT INTO t_object (Object_Type, Name, Package_ID, PDATA1) VALUES ('Package', ?, ?, ?)");
    auto objeto = db.preparar(
        "INSERT INTO t_object (Object_Type, Name, Package_ID, Stereotype, NType, Abstract, ParentID, PDATA4) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, ?)");
    auto atributo = db.preparar("INSERT INTO t_attribute (Object_ID, Name, Type, Pos) VALUES (?, ?, ?, ?)");
    auto conector = db.preparar(
        "INSERT INTO t_connector (Connector_Type, Name, Direction, Start_Object_ID, End_Object_ID, SourceCard, "
        "DestCard, SourceRole, DestRole, SourceIsAggregate, DestIsAggregate, SubType, PDATA1) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto ligar = db.preparar("UPDATE t_object SET NType = 17, PDATA4 = ? WHERE Object_ID = ?");

    Generado g;
    Azar azar;
    g.raiz = db.insertar(paquete, "Raiz", 0);
    const int porPaquete = 100;
    const int paquetes = (n + porPaquete - 1) / porPaquete;
    std::vector<std::int32_t> todas; // every class id, for associations across packages
    std::int32_t grupo = 0;
    for (int p = 0; p < paquetes; ++p) {
        if (p % 10 == 0) {
            grupo = db.insertar(paquete, "Grupo" + std::to_string(p / 10), g.raiz);
            db.insertar(objetoPaquete, "Grupo" + std::to_string(p / 10), g.raiz, std::to_string(grupo));
        }
        const std::string nombreP = "Paquete" + std::to_string(p);
        std::int32_t pid = db.insertar(paquete, nombreP, grupo);
        db.insertar(objetoPaquete, nombreP, grupo, std::to_string(pid));

        std::vector<std::int32_t> enums;
        for (int e = 0; e < 5; ++e) {
            std::int32_t id = db.insertar(objeto, "Class", "Enum" + std::to_string(p) + "_" + std::to_string(e), pid,
                                          "enumeration", 0, "0", "");
            for (int l = 0; l < 4; ++l) db.insertar(atributo, id, "L" + std::to_string(l), "", l);
            enums.push_back(id);
            ++g.enumeradores;
            g.atributos += 4;
        }
        const int cuantas = std::min(porPaquete, n - p * porPaquete);
        std::vector<std::int32_t> clases;
        for (int c = 0; c < cuantas; ++c) {
            const int global = p * porPaquete + c;
            std::int32_t id = db.insertar(objeto, "Class", "C" + std::to_string(global), pid, "", 0,
                                          global % 10 == 0 ? "1" : "0", "");
            db.insertar(atributo, id, "codigo", "int", 0);
            db.insertar(atributo, id, "nombre", "string", 1);
            db.insertar(atributo, id, "alta", "date", 2);
            g.atributos += 3;
            clases.push_back(id);
            todas.push_back(id);
            ++g.clases;
        }
        auto nuevoConector = [&](const char* tipo, const std::string& nombre, const char* direccion, std::int32_t a,
                                 std::int32_t b, const std::string& cardA, const std::string& cardB,
                                 const std::string& rolA, const std::string& rolB, int aggA, int aggB,
                                 const char* subtipo = "", const std::string& pdata1 = "") {
            ++g.conectores;
            return db.insertar(conector, tipo, nombre, direccion, a, b, cardA, cardB, rolA, rolB, aggA, aggB, subtipo,
                               pdata1);
        };
        for (std::size_t c = 0; c < clases.size(); ++c) {
            const int global = p * porPaquete + static_cast<int>(c);
            const std::int32_t a = clases[c];
            std::int32_t b = (azar(5) != 0 || todas.size() < 2) ? clases[azar(static_cast<std::uint32_t>(clases.size()))]
                                                                 : todas[azar(static_cast<std::uint32_t>(todas.size()))];
            if (b == a) b = clases[(c + 1) % clases.size()];
            const bool agregacion = global % 10 == 3, composicion = global % 20 == 7;
            const std::string nombre = global % 10 == 5 ? "" : "r" + std::to_string(global);
            const std::string cardA = global % 20 == 9 ? "" : "1";
            nuevoConector(agregacion || composicion ? "Aggregation" : "Association", nombre, "Source -> Destination",
                          a, b, cardA, "0..*", "origen" + std::to_string(global), "destino" + std::to_string(global),
                          0, composicion ? 2 : (agregacion ? 1 : 0));
            if (global % 5 == 1)
                nuevoConector("Association", "", "Source -> Destination", a, enums[c % enums.size()], "", "",
                              "", "estado", 0, 0);
            if (global % 5 == 2 && c > 0)
                nuevoConector("Generalization", "", "Source -> Destination", a, clases[azar(static_cast<std::uint32_t>(c))],
                              "", "", "", "", 0, 0);
            if (global % 20 == 11)
                nuevoConector("Dependency", "usa", "Source -> Destination", a, clases[(c + 3) % clases.size()], "", "",
                              "", "", 0, 0);
        }
        // Two association classes bound to new associations of this package, and a class inheriting from one.
        if (clases.size() >= 8) {
            for (int k = 0; k < 2; ++k) {
                std::int32_t ac = db.insertar(objeto, "Class", "Linea" + std::to_string(p) + "_" + std::to_string(k),
                                              pid, "", 0, "0", "");
                db.insertar(atributo, ac, "cantidad", "int", 0);
                ++g.clases;
                ++g.atributos;
                std::int32_t asoc = nuevoConector("Association", "detalle" + std::to_string(k), "Bi-Directional",
                                                  clases[2 * k + 1], clases[2 * k + 4], "1", "0..*",
                                                  "pedido" + std::to_string(k), "productos" + std::to_string(k), 0, 0,
                                                  "Class", std::to_string(ac));
                db.insertar(ligar, std::to_string(asoc), ac);
                if (k == 0) {
                    std::int32_t especial = db.insertar(objeto, "Class", "LineaEspecial" + std::to_string(p), pid, "",
                                                        0, "0", "");
                    ++g.clases;
                    nuevoConector("Generalization", "", "Source -> Destination", especial, ac, "", "", "", "", 0, 0);
                }
            }
            std::int32_t nota = db.insertar(objeto, "Note", "", pid, "", 0, "0", "");
            nuevoConector("NoteLink", "", "Unspecified", nota, clases[0], "", "", "", "", 0, 0);
        }
    }
    if (indices) {
        db.exec("CREATE INDEX ix_object_package ON t_object (Package_ID)");
        db.exec("CREATE INDEX ix_attribute_object ON t_attribute (Object_ID)");
        db.exec("CREATE INDEX ix_connector_start ON t_connector (Start_Object_ID)");
        db.exec("CREATE INDEX ix_connector_end ON t_connector (End_Object_ID)");
        db.exec("CREATE INDEX ix_package_parent ON t_package (Parent_ID)");
    }
    db.exec("COMMIT");
    return g;
}

int medir(int n, bool indices) {
    auto dir = std::filesystem::temp_directory_path() / ("orvex-compile-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto archivo = dir / "modelo.qeax";

    auto t0 = Reloj::now();
    Generado g = generar(archivo, n, indices);
    const double generacion = segundos(t0);

    model::UnidadModelo unidad;
    model::ScopedUnidad scope(unidad);
    model::ModeloDeClases::iniciaclase();
    long llamadas = 0;
    unidad.procesarMensajes = [&llamadas] { ++llamadas; };
    auto repo = host::Repository::open(archivo);
    const long antes = picoKiB();
    auto m = model::ModeloDeClases::Crear("Raiz", g.raiz, "Bench", repo);
    long mensajes = 0;
    m->mensajelevantado = [&mensajes](auto...) { ++mensajes; };

    t0 = Reloj::now();
    m->Compilar(nullptr);
    const double compilacion = segundos(t0);

    std::size_t asociativas = 0;
    for (const auto& c : m->Clases)
        if (c->creadacomoAsociativa) ++asociativas;
    std::printf("N=%-6d indices=%-2s generar=%7.2fs compilar=%7.3fs (%.1f us/clase) clases=%zu asociativas=%zu "
                "enumeradores=%zu asociaciones=%zu herencias=%zu mensajes=%ld errores=%d avisos=%d "
                "procesarMensajes=%ld pico=%ld MiB (antes de compilar %ld MiB)\n",
                n, indices ? "si" : "no", generacion, compilacion, 1e6 * compilacion / n, m->Clases.size(), asociativas,
                m->Enumeradores.size(), m->Asociaciones.size(), m->herencias.size(), mensajes, m->nroErrores,
                m->nroavisos, llamadas, picoKiB() / 1024, antes / 1024);
    std::fflush(stdout);
    const int estado = (m->Clases.size() == static_cast<std::size_t>(g.clases)) ? 0 : 1;
    model::ModeloDeClases::BorrarModelos();
    repo->close();
    std::filesystem::remove_all(dir);
    return estado;
}

} // namespace

int main(int argc, char** argv) {
    bool indices = true;
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sin-indices")
            indices = false;
        else
            tamanos.push_back(std::atoi(a.c_str()));
    }
    if (tamanos.empty()) tamanos = {1000, 10000, 50000};
    int fallos = 0;
    for (int n : tamanos) {
        if (n <= 0) continue;
        pid_t hijo = fork();
        if (hijo == 0) {
            try {
                std::_Exit(medir(n, indices));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "N=%d: %s\n", n, e.what());
                std::_Exit(2);
            }
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) ++fallos;
    }
    return fallos == 0 ? 0 : 1;
}
