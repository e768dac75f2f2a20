// Execution through the controller on a repository file, gesture by gesture as the front end plays them
// (each gesture one host transaction): the example shop is compiled and an object space started, then N
// customers are instantiated and linked 2N times (each customer recommends the next two), and finally single
// gestures are timed in that space: instantiate, link, attribute edit (the attribute dialog filled and
// saved) and delete (an object with links: the activity log opens and is committed). Each size runs in a
// fresh child process; for each it prints the build time, the median cost of each gesture, the share of it
// spent in the host's writing statements (INSERT, UPDATE, DELETE and COMMIT, timed by SQLite's profiler),
// the floor (the same rows a new object writes — its element and its diagram box — written directly
// through the host's interfaces in one transaction, in the same space) and the peak memory.
//
// With --sin-indices the file keeps only its primary keys, as the host's own project files do.
//
//   execution_bench [--repeticiones R] [--sin-indices] N...      (default: 100 10000, R = 15)
#include "cli.hpp"
#include "medida.hpp"
#include "platform/host/fixture.hpp"
#include "platform/host/repository.hpp"
#include "platform/host/sqlite_db.hpp"
#include "platform/host/store.hpp"
#include "script.hpp"
#include "session.hpp"
#include "transcript.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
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

// The gestures of one step, handed to the session as a script would.
class Cola : public app::GestureSource {
public:
    const app::Gesture* peek() override { return gestos_.empty() ? nullptr : &gestos_.front(); }
    app::Gesture take() override {
        app::Gesture g = std::move(gestos_.front());
        gestos_.pop_front();
        return g;
    }
    void poner(const std::string& texto) {
        for (auto& g : app::parseScript(texto))
            gestos_.push_back(std::move(g));
    }

private:
    std::deque<app::Gesture> gestos_;
};

// Time spent in SQL statements, all of them and those that write, from SQLite's profiler.
struct Cronometro {
    std::int64_t todoNs = 0;
    std::int64_t escrituraNs = 0;
};

bool escribe(const char* sql) {
    while (*sql == ' ' || *sql == '\n' || *sql == '\t')
        ++sql;
    for (const char* p : {"INSERT", "UPDATE", "DELETE", "REPLACE", "COMMIT", "END", "RELEASE"})
        if (sqlite3_strnicmp(sql, p, static_cast<int>(std::char_traits<char>::length(p))) == 0) return true;
    return false;
}

int alPerfilar(unsigned tipo, void* contexto, void* sentencia, void* ns) {
    if (tipo != SQLITE_TRACE_PROFILE) return 0;
    auto& c = *static_cast<Cronometro*>(contexto);
    const auto t = *static_cast<sqlite3_int64*>(ns);
    c.todoNs += t;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia));
    if (sql != nullptr && escribe(sql)) c.escrituraNs += t;
    return 0;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Medida {
    std::vector<double> total, escritura, cpu;
};

// The process's CPU time in seconds: on a shared machine the wall time also holds the waits for the CPU.
double cpuAhora() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Banco {
public:
    Banco(const std::filesystem::path& archivo) : transcript_(nulo_, app::TranscriptFormat::Text) {
        sesion_ = std::make_unique<app::Session>(opciones_, transcript_, cola_);
        sesion_->open(archivo);
        sqlite3_trace_v2(sesion_->repository().store()->db().handle(), SQLITE_TRACE_PROFILE, alPerfilar,
                         &reloj_);
    }
    ~Banco() { sesion_->close(); }

    // Plays one step (a gesture with what it opens); throws when the session refused something.
    void jugar(const std::string& gestos) {
        cola_.poner(gestos);
        sesion_->run();
        if (sesion_->exitCode() != app::kExitOk)
            throw std::runtime_error("the session stopped: " + sesion_->firstProblem() + " in\n" + gestos);
    }
    // Plays a step and records its wall time and its time in writing statements.
    void medir(const std::string& gestos, Medida& m) {
        const Cronometro antes = reloj_;
        const auto t0 = Reloj::now();
        const double c0 = cpuAhora();
        jugar(gestos);
        m.cpu.push_back(cpuAhora() - c0);
        m.total.push_back(segundos(t0));
        m.escritura.push_back(static_cast<double>(reloj_.escrituraNs - antes.escrituraNs) * 1e-9);
    }
    // The floor: an Object element and its box on the diagram, written through the host in one transaction.
    void suelo(int k, std::int32_t paquete, std::int32_t diagrama, std::int32_t clase, Medida& m) {
        host::Repository& repo = sesion_->repository();
        const Cronometro antes = reloj_;
        const auto t0 = Reloj::now();
        const double c0 = cpuAhora();
        {
            host::GestureScope gesto(repo);
            auto elemento = com::queryInterface<ea::IDualElement>(
                repo.GetPackageByID(paquete)->Elements()->AddNew("Suelo" + std::to_string(k), "Object"));
            elemento->SetClassfierID(clase);
            elemento->Update();
            auto caja = com::queryInterface<ea::IDualDiagramObject>(
                repo.GetDiagramByID(diagrama)->DiagramObjects()->AddNew("", ""));
            caja->SetElementID(elemento->ElementID());
            caja->Update();
            gesto.end();
        }
        m.cpu.push_back(cpuAhora() - c0);
        m.total.push_back(segundos(t0));
        m.escritura.push_back(static_cast<double>(reloj_.escrituraNs - antes.escrituraNs) * 1e-9);
    }
    host::Repository& repositorio() { return sesion_->repository(); }
    // Whether each commit waits for the disk. Building the space is not what is measured, and at 10,000
    // objects its 30,000 commits would wait on the disk for many minutes; the timed gestures wait as usual.
    void esperarDisco(bool si) {
        host::Database& db = sesion_->repository().store()->db();
        if (!si) {
            sincronia_ = host::sqlText(db.rows("PRAGMA synchronous").at(0).at(0));
            db.exec("PRAGMA synchronous = OFF");
        } else if (!sincronia_.empty()) {
            db.exec("PRAGMA synchronous = " + sincronia_);
        }
    }

private:
    std::ostream nulo_{nullptr};
    app::SessionOptions opciones_;
    app::Transcript transcript_;
    Cola cola_;
    std::unique_ptr<app::Session> sesion_;
    Cronometro reloj_;
    std::string sincronia_;
};

const char* kPreparar = "select package Tienda\n"
                        "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                        "type nombreModelo Tienda\n"
                        "click Compilar\n"
                        "menu TreeView Orvexia Ejecución Iniciar...\n"
                        "click Nuevo...\n"
                        "type NombreEspacio Espacio1\n"
                        "click ...\n"
                        "node tvPackages Ejecucion\n"
                        "click OK\n"
                        "choose diagramas Objetos\n"
                        "click Aceptar\n"
                        "click Ejecutar\n";

std::string cliente(int i) {
    return "Cliente" + std::to_string(i);
}
std::string instanciar() {
    return "panel instantiate Cliente in Tienda\n";
}
std::string enlazar(int recomendado, int recomienda) {
    return "panel link " + cliente(recomendado) + " recomienda " + cliente(recomienda) +
           " in Espacio1 of Tienda\n";
}
std::string editar(int i, int k) {
    return "panel rightclick object " + cliente(i) +
           " in Espacio1 of Tienda\npopup Atributos\n"
           "cell Propiedades \"nombre (string )\" Nombre" +
           std::to_string(k) + "\nclick Guardar\n";
}
std::string eliminar(int i) {
    return "panel rightclick object " + cliente(i) +
           " in Espacio1 of Tienda\npopup Eliminar\nclick Actualizar\n";
}

void fila(const char* que, const Medida& m, double suelo, double sueloCpu) {
    const double t = mediana(m.total), w = mediana(m.escritura), c = mediana(m.cpu);
    std::printf("  %-22s %9.2f ms   host writes %5.1f %%   x floor %6.1f   cpu %8.2f ms   x floor %6.1f\n",
                que, t * 1e3, t > 0 ? 100 * w / t : 0, suelo > 0 ? t / suelo : 0, c * 1e3,
                sueloCpu > 0 ? c / sueloCpu : 0);
}

bool sinIndices = false;

int medir(int n, int repeticiones) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orvex-execution-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("ORVEX_REGISTRY", (dir / "registry").c_str(), 1);
    const auto archivo = dir / "tienda.qeax";
    {
        std::ifstream f(std::filesystem::path(ORVEX_SOURCE_DIR) / "examples/tienda/tienda.orvex",
                        std::ios::binary);
        std::stringstream texto;
        texto << f.rdbuf();
        host::importFixture(texto.str(), archivo, "tienda.orvex")->close();
    }
    if (sinIndices) {
        host::Database db = host::Database::open(archivo.string(), host::Database::Mode::ReadWrite);
        for (const auto& fila :
             db.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
            db.exec("DROP INDEX \"" + host::sqlText(fila[0]) + "\"");
    }
    int resultado = 0;
    {
        Banco banco(archivo);
        banco.jugar(kPreparar);
        banco.esperarDisco(false);
        // The space, gesture by gesture: n customers, then each recommends the next two (2n links).
        const auto t0 = Reloj::now();
        const double c0 = cpuAhora();
        // The cost of a gesture as the space grows: each tenth of the instantiations.
        auto tramo = Reloj::now();
        for (int i = 1; i <= n; ++i) {
            banco.jugar(instanciar());
            if (i % (n / 10) == 0) {
                std::fprintf(stderr, "  %d objects: %.2f ms per instantiate\n", i,
                             1e3 * segundos(tramo) / (n / 10));
                tramo = Reloj::now();
            }
        }
        const double tObjetos = segundos(t0);
        const auto t1 = Reloj::now();
        for (int i = 1; i <= n; ++i) {
            banco.jugar(enlazar(i % n + 1, i));
            banco.jugar(enlazar((i + 1) % n + 1, i));
        }
        const double tEnlaces = segundos(t1);
        std::printf("N = %d objects, %d links%s: built in %.1f s (%.2f ms per instantiate, %.2f ms per "
                    "link)\n",
                    n, 2 * n, sinIndices ? " (file without indexes)" : "", tObjetos + tEnlaces,
                    1e3 * tObjetos / n, 1e3 * tEnlaces / (2 * n));
        std::printf("  building took %.1f s of CPU (commits not waiting for the disk)\n", cpuAhora() - c0);
        banco.esperarDisco(true);

        host::Repository& repo = banco.repositorio();
        // Where the objects live, found through the host as the floor needs them.
        std::int32_t idPaquete = 0, idDiagrama = 0, idClase = 0;
        {
            const std::string ruta = "Tienda/Ejecucion";
            for (std::int32_t id = 1; id < 64 && idPaquete == 0; ++id)
                if (auto p = repo.GetPackageByID(id); p && repo.pathOfPackage(id) == ruta) idPaquete = id;
            auto diagramas = repo.GetPackageByID(idPaquete)->Diagrams();
            for (std::int32_t i = 0; i < diagramas->Count(); ++i)
                if (auto d = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(i));
                    d && d->Name() == "Objetos")
                    idDiagrama = d->DiagramID();
            for (std::int32_t id = 1; id < 64 && idClase == 0; ++id)
                if (repo.pathOfElement(id) == "Tienda/Ventas/Cliente") idClase = id;
        }

        // Links and edits in the lower half, deletions (objects with four links each) from the top down.
        Medida inst, enl, edi, eli, suelo;
        for (int k = 0; k < repeticiones; ++k) {
            banco.suelo(k, idPaquete, idDiagrama, idClase, suelo);
            banco.medir(instanciar(), inst);
            const int a = 1 + (k * 37) % (n / 2), b = a + 5;
            banco.medir(enlazar(a, b), enl);
            banco.medir(editar(a + 3, k), edi);
            banco.medir(eliminar(n - k), eli);
        }
        const double s = mediana(suelo.total), sc = mediana(suelo.cpu);
        std::printf("  %-22s %9.2f ms   host writes %5.1f %%                  cpu %8.2f ms\n",
                    "floor (element + box)", s * 1e3, s > 0 ? 100 * mediana(suelo.escritura) / s : 0,
                    sc * 1e3);
        fila("instantiate", inst, s, sc);
        fila("link", enl, s, sc);
        fila("attribute edit", edi, s, sc);
        fila("delete (with links)", eli, s, sc);
        std::printf("  peak memory %.0f MiB\n", picoKiB() / 1024.0);
    }
    std::filesystem::remove_all(dir);
    return resultado;
}

} // namespace

int main(int argc, char** argv) {
    int repeticiones = 15;
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--repeticiones" && i + 1 < argc)
            repeticiones = std::atoi(argv[++i]);
        else if (a == "--sin-indices")
            sinIndices = true;
        else
            tamanos.push_back(std::atoi(a.c_str()));
    }
    if (tamanos.empty()) tamanos = {100, 10000};
    int fallos = 0;
    for (int n : tamanos) {
        if (n < 2 * repeticiones + 16 || repeticiones < 1) {
            std::fprintf(stderr, "N=%d: too small for %d repetitions\n", n, repeticiones);
            ++fallos;
            continue;
        }
        std::fflush(stdout);
        const pid_t hijo = fork();
        if (hijo == 0) {
            try {
                const int r = medir(n, repeticiones);
                std::fflush(stdout);
                std::_Exit(r);
            } catch (const std::exception& e) {
                std::fflush(stdout);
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
