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
// By default the file is as the host stand-in creates it (indexes on the lookup columns); with --sin-indices
// those indexes are dropped, leaving only the primary keys, as in the host tool's own sample file. With
// --conservar the generated files are kept and their paths printed.
#include "medida.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/host/repository.hpp"
#include "platform/host_memory/memory_host.hpp"
#include "raw_reader.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace orvex;
using bench::picoKiB;
using bench::Reloj;
using bench::segundos;

namespace {

class Sql {
public:
    explicit Sql(const std::filesystem::path& archivo) {
        if (sqlite3_open(archivo.c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open the file");
    }
    ~Sql() {
        for (auto* s : sentencias_)
            sqlite3_finalize(s);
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
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sentencias_.push_back(s);
        return s;
    }
    // Binds the values in order (ints and texts) and runs an insert; returns the new row id.
    template <class... Args> std::int32_t insertar(sqlite3_stmt* s, const Args&... args) {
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
    static void bind(sqlite3_stmt* s, int i, const char* v) {
        sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> sentencias_;
};

// A small deterministic generator (the same model for every run).
struct Azar {
    std::uint64_t estado = 88172645463325252ull;
    std::uint32_t operator()(std::size_t n) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        return static_cast<std::uint32_t>(estado % n);
    }
};

std::string nombre(const char* prefijo, int a, int b = -1) {
    std::string r(prefijo);
    r += std::to_string(a);
    if (b >= 0) {
        r += '_';
        r += std::to_string(b);
    }
    return r;
}

struct Generado {
    host::memoria::Tablas t;
    std::int32_t raiz = 0;
    int clases = 0, enumeradores = 0, atributos = 0;
};

Generado generar(int n) {
    Generado g;
    auto& t = g.t;
    auto paquete = [&](std::string nombreP, std::int32_t padre) {
        t.paquetes.push_back({std::move(nombreP), padre, {}, {}});
        auto id = static_cast<std::int32_t>(t.paquetes.size());
        if (padre) t.paquetes[static_cast<std::size_t>(padre - 1)].hijos.push_back(id);
        return id;
    };
    auto elemento = [&](const char* tipo, std::string nombreE, std::int32_t pid, const char* estereotipo = "",
                        const char* abstracto = "0") {
        host::memoria::ElementoMem e;
        e.tipo = tipo;
        e.nombre = std::move(nombreE);
        e.estereotipo = estereotipo;
        e.abstracto = abstracto;
        e.paquete = pid;
        t.elementos.push_back(std::move(e));
        auto id = static_cast<std::int32_t>(t.elementos.size());
        t.paquetes[static_cast<std::size_t>(pid - 1)].elementos.push_back(id);
        return id;
    };
    auto conector = [&](const char* tipo, std::string nombreC, const char* direccion, std::int32_t a,
                        std::int32_t b, const char* cardA = "", const char* cardB = "", std::string rolA = "",
                        std::string rolB = "", int aggB = 0) {
        host::memoria::ConectorMem c;
        c.tipo = tipo;
        c.nombre = std::move(nombreC);
        c.direccion = direccion;
        c.cliente = a;
        c.proveedor = b;
        c.cardOrigen = cardA;
        c.cardDestino = cardB;
        c.rolOrigen = std::move(rolA);
        c.rolDestino = std::move(rolB);
        c.aggDestino = aggB;
        t.conectores.push_back(std::move(c));
        auto id = static_cast<std::int32_t>(t.conectores.size());
        t.elementos[static_cast<std::size_t>(a - 1)].conectores.push_back(id);
        if (b != a) t.elementos[static_cast<std::size_t>(b - 1)].conectores.push_back(id);
        return id;
    };

    Azar azar;
    g.raiz = paquete("Raiz", 0);
    const int porPaquete = 100;
    const int paquetes = (n + porPaquete - 1) / porPaquete;
    std::vector<std::int32_t> todas; // every class id, for associations across packages
    std::int32_t grupo = 0;
    for (int p = 0; p < paquetes; ++p) {
        if (p % 10 == 0) grupo = paquete(nombre("Grupo", p / 10), g.raiz);
        std::int32_t pid = paquete(nombre("Paquete", p), grupo);
        std::vector<std::int32_t> enums;
        for (int e = 0; e < 5; ++e) {
            std::int32_t id = elemento("Class", nombre("Enum", p, e), pid, "enumeration");
            for (int l = 0; l < 4; ++l)
                t.elementos.back().atributos.emplace_back(nombre("L", l), "");
            enums.push_back(id);
            ++g.enumeradores;
            g.atributos += 4;
        }
        const int cuantas = std::min(porPaquete, n - p * porPaquete);
        std::vector<std::int32_t> clases;
        for (int c = 0; c < cuantas; ++c) {
            const int global = p * porPaquete + c;
            std::int32_t id = elemento("Class", nombre("C", global), pid, "", global % 10 == 0 ? "1" : "0");
            auto& atributos = t.elementos.back().atributos;
            atributos.emplace_back("codigo", "int");
            atributos.emplace_back("nombre", "string");
            atributos.emplace_back("alta", "date");
            g.atributos += 3;
            clases.push_back(id);
            todas.push_back(id);
            ++g.clases;
        }
        for (std::size_t c = 0; c < clases.size(); ++c) {
            const int global = p * porPaquete + static_cast<int>(c);
            const std::int32_t a = clases[c];
            std::int32_t b =
                (azar(5) != 0 || todas.size() < 2) ? clases[azar(clases.size())] : todas[azar(todas.size())];
            if (b == a) b = clases[(c + 1) % clases.size()];
            const bool agregacion = global % 10 == 3, composicion = global % 20 == 7;
            conector(agregacion || composicion ? "Aggregation" : "Association",
                     global % 10 == 5 ? std::string() : nombre("r", global), "Source -> Destination", a, b,
                     global % 20 == 9 ? "" : "1", "0..*", nombre("origen", global), nombre("destino", global),
                     composicion ? 2 : (agregacion ? 1 : 0));
            if (global % 5 == 1)
                conector("Association", "", "Source -> Destination", a, enums[c % enums.size()], "", "", "",
                         "estado");
            if (global % 5 == 2 && c > 0)
                conector("Generalization", "", "Source -> Destination", a, clases[azar(c)]);
            if (global % 20 == 11)
                conector("Dependency", "usa", "Source -> Destination", a, clases[(c + 3) % clases.size()]);
        }
        // Two association classes bound to new associations of this package, and a class inheriting from one.
        if (clases.size() >= 8) {
            for (int k = 0; k < 2; ++k) {
                std::int32_t ac = elemento("Class", nombre("Linea", p, k), pid);
                t.elementos.back().atributos.emplace_back("cantidad", "int");
                ++g.clases;
                ++g.atributos;
                std::int32_t asoc =
                    conector("Association", nombre("detalle", k), "Bi-Directional", clases[2 * k + 1],
                             clases[2 * k + 4], "1", "0..*", nombre("pedido", k), nombre("productos", k));
                t.conectores.back().subtipo = "Class";
                t.conectores.back().pdata1 = std::to_string(ac);
                auto& elAc = t.elementos[static_cast<std::size_t>(ac - 1)];
                elAc.ntype = 17;
                elAc.pdata4 = std::to_string(asoc);
                if (k == 0) {
                    std::int32_t especial = elemento("Class", nombre("LineaEspecial", p), pid);
                    ++g.clases;
                    conector("Generalization", "", "Source -> Destination", especial, ac);
                }
            }
            std::int32_t nota = elemento("Note", "", pid);
            conector("NoteLink", "", "Unspecified", nota, clases[0]);
        }
    }
    return g;
}

// Writes the tables into a new repository file, with the same ids.
void escribir(const Generado& g, const std::filesystem::path& archivo, bool indices) {
    host::Repository::create(archivo)->close();
    Sql db(archivo);
    db.exec("BEGIN");
    auto paquete = db.preparar("INSERT INTO t_package (Package_ID, Name, Parent_ID) VALUES (?, ?, ?)");
    auto objetoPaquete = db.preparar("INSERT INTO t_object (Object_ID, Object_Type, Name, Package_ID, "
                                     "PDATA1) VALUES (?, 'Package', ?, ?, ?)");
    auto objeto = db.preparar("INSERT INTO t_object (Object_ID, Object_Type, Name, Package_ID, Stereotype, "
                              "NType, Abstract, ParentID, "
                              "PDATA4) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)");
    auto atributo = db.preparar("INSERT INTO t_attribute (Object_ID, Name, Type, Pos) VALUES (?, ?, ?, ?)");
    auto conector = db.preparar(
        "INSERT INTO t_connector (Connector_ID, Connector_Type, Name, Direction, Start_Object_ID, "
        "End_Object_ID, "
        "SourceCard, DestCard, SourceRole, DestRole, SourceIsAggregate, DestIsAggregate, SubType, PDATA1) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto& t = g.t;
    auto siguienteObjeto = static_cast<int>(t.elementos.size());
    for (std::size_t i = 0; i < t.paquetes.size(); ++i) {
        const auto& p = t.paquetes[i];
        const int id = static_cast<int>(i + 1);
        db.insertar(paquete, id, p.nombre, p.padre);
        if (p.padre) db.insertar(objetoPaquete, ++siguienteObjeto, p.nombre, p.padre, std::to_string(id));
    }
    for (std::size_t i = 0; i < t.elementos.size(); ++i) {
        const auto& e = t.elementos[i];
        const int id = static_cast<int>(i + 1);
        db.insertar(objeto, id, e.tipo, e.nombre, e.paquete, e.estereotipo, e.ntype, e.abstracto, e.pdata4);
        int pos = 0;
        for (const auto& [n, tipo] : e.atributos)
            db.insertar(atributo, id, n, tipo, pos++);
    }
    for (std::size_t i = 0; i < t.conectores.size(); ++i) {
        const auto& c = t.conectores[i];
        db.insertar(conector, static_cast<int>(i + 1), c.tipo, c.nombre, c.direccion, c.cliente, c.proveedor,
                    c.cardOrigen, c.cardDestino, c.rolOrigen, c.rolDestino, c.aggOrigen, c.aggDestino,
                    c.subtipo, c.pdata1);
    }
    if (!indices) {
        std::vector<std::string> nombres;
        auto lista = db.preparar("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (sqlite3_step(lista) == SQLITE_ROW)
            nombres.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(lista, 0)));
        for (const auto& nombre : nombres)
            db.exec(("DROP INDEX \"" + nombre + "\"").c_str());
    }
    db.exec("COMMIT");
}

// Compiles the root package through repo; prints one line.
int compilar(const char* host, int n, const Generado& g, const ea::RepositoryPtr& repo) {
    model::UnidadModelo unidad;
    model::ScopedUnidad scope(unidad);
    model::ModeloDeClases::iniciaclase();
    long llamadas = 0;
    unidad.procesarMensajes = [&llamadas] { ++llamadas; };
    const long antes = picoKiB();
    auto m = model::ModeloDeClases::Crear("Raiz", g.raiz, "Bench", repo);
    long mensajes = 0;
    m->mensajelevantado = [&mensajes](auto...) { ++mensajes; };
    auto t0 = Reloj::now();
    m->Compilar(nullptr);
    const double compilacion = segundos(t0);
    std::size_t asociativas = 0;
    for (const auto& c : m->Clases)
        if (c->creadacomoAsociativa) ++asociativas;
    std::printf(
        "N=%-6d host=%-7s compilar=%8.3fs (%6.1f us/clase) clases=%zu asociativas=%zu enumeradores=%zu "
        "asociaciones=%zu herencias=%zu mensajes=%ld errores=%d avisos=%d procesarMensajes=%ld "
        "pico=%ld MiB (antes %ld MiB)\n",
        n, host, compilacion, 1e6 * compilacion / n, m->Clases.size(), asociativas, m->Enumeradores.size(),
        m->Asociaciones.size(), m->herencias.size(), mensajes, m->nroErrores, m->nroavisos, llamadas,
        picoKiB() / 1024, antes / 1024);
    std::fflush(stdout);
    const bool bien = m->Clases.size() == static_cast<std::size_t>(g.clases);
    model::ModeloDeClases::BorrarModelos();
    return bien ? 0 : 1;
}

enum class Host { Memoria, Sqlite };

// --conservar: the generated file is kept (its path printed) for profiling the compile on its own.
bool conservar = false;

// What the measuring child tells the parent: the floor's CPU and the root package of the file it left.
struct Medida {
    double piso = 0;
    std::int32_t raiz = 0;
};

std::filesystem::path carpeta(pid_t padre, int n) {
    return std::filesystem::temp_directory_path() /
           ("orvex-compile-bench-" + std::to_string(padre) + "-" + std::to_string(n));
}

// The whole `orvex compile` process on the file a child left, beside the floor measured there; the peak
// memory of orvex and of raw_reader, each run in a child of this (small) process.
void medirOrvex(int n, const Medida& m) {
    const auto dir = carpeta(::getpid(), n);
    const auto archivo = dir / "modelo.qeax";
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const auto orvex = build / "apps" / "orvex" / "orvex";
    const auto lector = build / "bench" / "raw_reader";
    if (m.piso > 0 && std::filesystem::exists(orvex) && std::filesystem::exists(archivo)) {
        auto ejecutar = [&dir](const std::vector<std::string>& args, rusage& uso) {
            std::fflush(stdout);
            pid_t hijo = fork();
            if (hijo == 0) {
                std::freopen("/dev/null", "w", stdout);
                std::freopen("/dev/null", "w", stderr);
                ::setenv("ORVEX_REGISTRY", (dir / "registry").c_str(), 1);
                std::vector<char*> argv;
                for (const auto& a : args)
                    argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                ::execv(argv[0], argv.data());
                std::_Exit(127);
            }
            int estado = 0;
            wait4(hijo, &estado, 0, &uso);
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        };
        auto segs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        rusage usoPiso{}, usoOrvex{};
        if (std::filesystem::exists(lector)) ejecutar({lector.string(), archivo.string()}, usoPiso);
        const int salida =
            ejecutar({orvex.string(), "compile", archivo.string(), "#" + std::to_string(m.raiz)}, usoOrvex);
        const double cpuOrvex = segs(usoOrvex.ru_utime) + segs(usoOrvex.ru_stime);
        std::printf(
            "N=%-6d orvex compile cpu=%.3fs = %.1f x piso (salida %d)  pico: orvex %.1f MiB, "
            "raw_reader %.1f MiB = %.1f x\n",
            n, cpuOrvex, cpuOrvex / m.piso, salida, usoOrvex.ru_maxrss / 1024.0, usoPiso.ru_maxrss / 1024.0,
            usoPiso.ru_maxrss > 0 ? static_cast<double>(usoOrvex.ru_maxrss) / usoPiso.ru_maxrss : 0.0);
    }
    if (conservar)
        std::printf("N=%-6d archivo conservado: %s (paquete #%d)\n", n, archivo.c_str(), m.raiz);
    else
        std::filesystem::remove_all(dir);
    std::fflush(stdout);
}

int medir(int n, Host host, bool indices, int salida) {
    auto t0 = Reloj::now();
    Generado g = generar(n);
    if (host == Host::Memoria) {
        std::printf("N=%-6d generar=%.2fs\n", n, segundos(t0));
        (void)salida;
        return compilar("memoria", n, g, std::make_shared<host::memoria::RepositorioMem>(g.t));
    }
    const auto dir = carpeta(::getppid(), n);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto archivo = dir / "modelo.qeax";
    escribir(g, archivo, indices);
    std::printf("N=%-6d generar y escribir=%.2fs indices=%s\n", n, segundos(t0), indices ? "si" : "no");
    // The floor first: every row of the tables the compiler reads, in one transaction.
    const bench::Lectura piso = bench::leerTablas(archivo.string());
    const double cpu0 = bench::cpuSegundos();
    auto repo = host::Repository::open(archivo);
    int r = 0;
    {
        // As in the front end, the compile is one host gesture (one read transaction, not one per call).
        host::GestureScope gesto(*repo);
        r = compilar(indices ? "sqlite" : "sqlite-", n, g, repo);
    }
    repo->close();
    const double cpuCompilar = bench::cpuSegundos() - cpu0;
    std::printf("N=%-6d piso=%.3fs (%ld filas)  abrir+compilar cpu=%.3fs = %.1f x piso", n, piso.cpu,
                piso.filas, cpuCompilar, cpuCompilar / piso.cpu);
    std::printf("\n");
    std::fflush(stdout);
    // The whole `orvex compile` process runs from the parent (see main), whose memory is small: a child
    // forked from here would count this process's pages in its peak.
    const Medida m{piso.cpu, g.raiz};
    (void)!write(salida, &m, sizeof m);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    bool indices = true, memoria = true, sqlite = true;
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sin-indices")
            indices = false;
        else if (a == "--solo-memoria")
            sqlite = false;
        else if (a == "--solo-sqlite")
            memoria = false;
        else if (a == "--conservar")
            conservar = true;
        else
            tamanos.push_back(std::atoi(a.c_str()));
    }
    if (tamanos.empty()) tamanos = {1000, 10000, 50000};
    int fallos = 0;
    auto enHijo = [&](int n, Host host) {
        int tubo[2];
        if (pipe(tubo) != 0) {
            ++fallos;
            return;
        }
        std::fflush(stdout);
        pid_t hijo = fork();
        if (hijo == 0) {
            close(tubo[0]);
            try {
                std::_Exit(medir(n, host, indices, tubo[1]));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "N=%d: %s\n", n, e.what());
                std::_Exit(2);
            }
        }
        close(tubo[1]);
        Medida m;
        const bool leida = read(tubo[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
        close(tubo[0]);
        int estado = 0;
        waitpid(hijo, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) ++fallos;
        if (host == Host::Sqlite && leida) medirOrvex(n, m);
    };
    for (int n : tamanos) {
        if (n <= 0) continue;
        if (memoria) enHijo(n, Host::Memoria);
        if (sqlite) enHijo(n, Host::Sqlite);
    }
    return fallos == 0 ? 0 : 1;
}
