// Object space engine at scale: a generated model and a space of N objects and 2N links, driven through
// the steps a long execution goes through (instantiate, link, verify, commit, lookups, delete with
// cascades, undo, commit, abort, empty). Prints the time of each step and the memory in use after it,
// for N = 10,000, 50,000 and 100,000 (or the sizes given as arguments), each in a fresh child process
// so that the peak of one size does not hide the next. --textos listens to the messages as the controller
// does (each text made at once); by default they are only counted.
//
// Population for N objects: N/4 Cliente, N/4 Pedido, N/2 Linea. Links: each Pedido to a Cliente
// (hace), each Linea to its Pedido (contiene, Pedido is the whole), and five recomienda links from each
// Cliente to other Clientes: N/4 + N/2 + 5N/4 = 2N.
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"
#include "space/locale_settings.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace orvex;
using space::TObjeto;

namespace {

// Reads the resident set size in KiB from the VmRSS line of the Linux status file; atol skips the
// spaces after the prefix and stops at the unit. Returns 0 when the line is missing.
long rssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// On Linux, ru_maxrss is the peak resident size in KiB over the whole life of the process. That is
// why each size runs in its own child process.
long peakKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// CPU time used by the whole process so far, in milliseconds, read from the process CPU-time
// clock.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Returns the CPU milliseconds of the step.
double paso(const char* nombre, std::size_t n, const std::function<std::size_t()>& cuerpo) {
    // Times the body in both wall and CPU time. The body returns its item count, which gives the
    // per-item figure; for example, 250 ms over 50,000 items prints 5.000 us/item, and zero items
    // print 0. The memory figures are read after the step ends.
    const auto inicio = std::chrono::steady_clock::now();
    const double cpu0 = cpuMs();
    const std::size_t trabajo = cuerpo();
    const double cpu = cpuMs() - cpu0;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    std::printf(
        "%8zu  %-22s %10.1f ms  cpu %10.1f ms  %9zu items  %8.3f us/item  rss %7.1f MiB  peak %7.1f MiB\n", n,
        nombre, ms, cpu, trabajo, trabajo ? ms * 1000.0 / static_cast<double>(trabajo) : 0.0,
        rssKiB() / 1024.0, peakKiB() / 1024.0);
    // Flushing after each line keeps the output in order across the child processes, which end
    // with _exit and so do not flush stdio.
    std::fflush(stdout);
    return cpu;
}

// The floor the engine is measured against: the same population (N objects with their attribute values as
// texts, 2N links between them, each kept in a hash map by id and listed at both of its objects), built
// with plain allocations and hash maps and nothing else. Prints its CPU and the memory it holds.
struct Piso {
    // The floor's CPU time in milliseconds. Piso crosses a pipe as raw bytes, so its fields must
    // stay plain values.
    double cpuMs = 0;
    // The growth of the resident set, in KiB, while the floor population is built.
    double kib = 0;
};

Piso medirPiso(std::size_t n) {
    // Declared ahead so that Objeto can hold pointers to its links.
    struct Enlace;
    struct Objeto {
        std::int32_t id;
        int clase;
        std::vector<std::string> valores;
        std::vector<Enlace*> enlaces;
    };
    struct Enlace {
        std::int32_t id;
        Objeto* origen;
        Objeto* destino;
        int asociacion;
    };
    const long rss0 = rssKiB();
    const double cpu0 = cpuMs();
    std::unordered_map<std::int32_t, std::unique_ptr<Objeto>> objetos;
    std::unordered_map<std::int32_t, std::unique_ptr<Enlace>> enlaces;
    // Integer division gives the class counts, and the Lineas take the remainder; for example, n =
    // 10 gives 2 Clientes, 2 Pedidos and 6 Lineas.
    const std::size_t nClientes = n / 4, nPedidos = n / 4;
    std::vector<Objeto*> porOrden;
    for (std::size_t i = 0; i < n; ++i) {
        auto o = std::make_unique<Objeto>();
        o->id = static_cast<std::int32_t>(i + 1);
        // The class follows the position: the first nClientes objects are Clientes, the next
        // nPedidos are Pedidos, and the rest are Lineas.
        o->clase = i < nClientes ? 0 : (i < nClientes + nPedidos ? 1 : 2);
        // Cliente: nombre, edad, alta, activo; Pedido: total, fecha; Linea: cantidad, precio.
        if (o->clase == 0)
            o->valores = {"", "0", "05/03/2024", "true"};
        else if (o->clase == 1)
            o->valores = {"0,0", "05/03/2024"};
        else
            o->valores = {"0", "0,0"};
        // porOrden keeps creation order while the map owns the objects. Each object sits in its
        // own heap block, so the pointers survive rehashing of the map.
        porOrden.push_back(o.get());
        objetos.emplace(o->id, std::move(o));
    }
    // Uses the same seed and the same distribution as the link step of ejecutar, so each Pedido
    // picks the same Cliente in both runs.
    std::mt19937 azar(12345);
    std::int32_t siguiente = 0;
    // Link ids count up from 1, and each link is listed at both of its ends.
    auto enlazar = [&](Objeto* a, Objeto* b, int asociacion) {
        auto e = std::make_unique<Enlace>(Enlace{++siguiente, a, b, asociacion});
        a->enlaces.push_back(e.get());
        b->enlaces.push_back(e.get());
        enlaces.emplace(e->id, std::move(e));
    };
    // Needs at least one Cliente, or nClientes - 1 wraps around; main rejects n below 8, which
    // leaves at least 2.
    std::uniform_int_distribution<std::size_t> unCliente(0, nClientes - 1);
    for (std::size_t i = 0; i < nPedidos; ++i)
        enlazar(porOrden[unCliente(azar)], porOrden[nClientes + i], 0);
    // Linea i belongs to Pedido i % nPedidos; with n = 10, the six Lineas go to Pedidos 0, 1, 0,
    // 1, 0, 1.
    for (std::size_t i = 0; i < n - nClientes - nPedidos; ++i)
        enlazar(porOrden[nClientes + i % nPedidos], porOrden[nClientes + nPedidos + i], 1);
    // Each Cliente links to the next five, wrapping around. With 5 or fewer Clientes this repeats
    // targets and includes the Cliente itself; for example, with 2 Clientes, Cliente 0 links to 1,
    // 0, 1, 0, 1.
    for (std::size_t i = 0; i < nClientes; ++i)
        for (std::size_t k = 1; k <= 5; ++k)
            enlazar(porOrden[i], porOrden[(i + k) % nClientes], 2);
    Piso p;
    p.cpuMs = cpuMs() - cpu0;
    p.kib = static_cast<double>(rssKiB() - rss0);
    std::printf("%8zu  %-22s cpu %10.1f ms  holds %7.1f MiB (%zu objects, %zu links)\n", n, "floor", p.cpuMs,
                p.kib / 1024.0, objetos.size(), enlaces.size());
    std::fflush(stdout);
    return p;
}

// Builds an association with its two ends, lists it at the classes it joins, hands ownership to
// the model's Asociaciones and returns a plain pointer to it.
model::Asociacion* asociacion(model::ModeloDeClases& m, std::int32_t id, const std::string& nombre,
                              model::Clase* co, const std::string& ro, const std::string& mo,
                              bool composicion, model::Clase* cd, const std::string& rd,
                              const std::string& md) {
    auto a = std::make_unique<model::Asociacion>();
    a->Nombre = nombre;
    a->Id_Conector = id;
    a->Origen = model::TerminoAsociacion::crear(co, ro, true, false, composicion, mo);
    a->Destino = model::TerminoAsociacion::crear(cd, rd, true, false, false, md);
    co->Conexiones.push_back(a.get());
    // For a reflexive association, both ends are on one class, which lists it only once.
    if (cd != co) cd->Conexiones.push_back(a.get());
    model::Asociacion* r = a.get();
    m.Asociaciones.push_back(std::move(a));
    return r;
}

// With textos, the messages are listened to as the controller does (their text and location text made at
// once for the panel); without, only counted (the model then makes no text).
void ejecutar(std::size_t n, bool textos) {
    // The unit and locale scopes are declared first, so they stay in force until ejecutar returns,
    // after BorrarModelos.
    model::UnidadModelo unidad;
    model::ScopedUnidad alcance(unidad);
    space::LocaleSettings regional;
    regional.today = space::Date{2024, 3, 5};
    space::ScopedLocaleSettings alcanceRegional(regional);
    model::ModeloDeClases::iniciaclase();
    model::ModeloDeClases* m = model::ModeloDeClases::Crear("Raiz", 1, "Banco", nullptr);
    std::size_t mensajes = 0;
    std::size_t bytesDeTexto = 0;
    // Only one of the two listeners is set. The text listener also adds up the bytes of each
    // message text and its location.
    if (textos)
        m->mensajelevantado = [&](std::int32_t, const std::string& texto, const std::string& ubicacion,
                                  std::int32_t, std::int32_t, std::int32_t, const std::string&) {
            ++mensajes;
            bytesDeTexto += texto.size() + ubicacion.size();
        };
    else
        m->mensajeavisado = [&mensajes](std::int32_t, const model::TError&, std::int32_t, std::int32_t) {
            ++mensajes;
        };

    model::Paquete* raiz = m->PaqueteRaiz;
    model::Clase* cliente = raiz->AgregarClase(0, 10, "Cliente");
    model::Clase* pedido = raiz->AgregarClase(0, 11, "Pedido");
    model::Clase* linea = raiz->AgregarClase(0, 12, "Linea");
    // Four attributes for Cliente and two each for Pedido and Linea, the same counts as the values
    // in the floor.
    for (auto [c, nombre, tipo] :
         std::vector<std::tuple<model::Clase*, std::string, std::string>>{{cliente, "nombre", "string"},
                                                                          {cliente, "edad", "int"},
                                                                          {cliente, "alta", "date"},
                                                                          {cliente, "activo", "boolean"},
                                                                          {pedido, "total", "float"},
                                                                          {pedido, "fecha", "date"},
                                                                          {linea, "cantidad", "int"},
                                                                          {linea, "precio", "float"}})
        c->Propiedades.push_back(model::Propiedad::crear(nombre, tipo));
    model::Asociacion* hace =
        asociacion(*m, 20, "hace", cliente, "cliente", "0..1", false, pedido, "pedidos", "0..*");
    model::Asociacion* contiene =
        asociacion(*m, 21, "contiene", pedido, "pedido", "1", true, linea, "lineas", "0..*");
    model::Asociacion* recomienda = asociacion(*m, 22, "recomienda", cliente, "recomendador", "0..*", false,
                                               cliente, "recomendado", "0..*");

    // The space is marked as running and given a session before any activity is added to it.
    space::EspacioObjetos* e = m->agregarEspacio("Espacio", 500, "Paquete Espacio", 600, "Diagrama");
    e->EstaEjecutandose = true;
    e->sesionactiva = std::make_unique<space::Tsesion>();

    std::mt19937 azar(12345);
    // Taken after the model and the space exist but before any object, so kibMotor covers the
    // population only.
    const long rssAntes = rssKiB();
    double cpuMotor = 0;
    // With integer division the Lineas take the remainder; for example, n = 10 gives 6 Lineas.
    const std::size_t nClientes = n / 4, nPedidos = n / 4, nLineas = n - nClientes - nPedidos;
    std::vector<TObjeto*> clientes, pedidos, lineas;
    auto act = e->AgregarActividad();

    // cpuMotor adds up the CPU time of the four steps that build and commit the population, which
    // is then compared with the floor.
    cpuMotor += paso("instantiate", n, [&] {
        for (std::size_t i = 0; i < nClientes; ++i)
            clientes.push_back(act->AgregarCreacionObjeto(cliente)->ObjetoCreado);
        for (std::size_t i = 0; i < nPedidos; ++i)
            pedidos.push_back(act->AgregarCreacionObjeto(pedido)->ObjetoCreado);
        for (std::size_t i = 0; i < nLineas; ++i)
            lineas.push_back(act->AgregarCreacionObjeto(linea)->ObjetoCreado);
        return n;
    });
    // Links made: nPedidos + nLineas + 5 × nClientes. For n = 100,000 that is 25,000 + 50,000 +
    // 125,000 = 200,000, which is 2N.
    cpuMotor += paso("link", n, [&] {
        std::size_t enlaces = 0;
        std::uniform_int_distribution<std::size_t> unCliente(0, nClientes - 1);
        for (TObjeto* p : pedidos) {
            act->AgregarCreacionEnlace(clientes[unCliente(azar)], "cliente", p, "pedidos", hace);
            ++enlaces;
        }
        // The link counter goes up in the loop header, together with i.
        for (std::size_t i = 0; i < nLineas; ++i, ++enlaces)
            act->AgregarCreacionEnlace(pedidos[i % nPedidos], "pedido", lineas[i], "lineas", contiene);
        for (std::size_t i = 0; i < nClientes; ++i)
            for (std::size_t k = 1; k <= 5; ++k, ++enlaces)
                act->AgregarCreacionEnlace(clientes[i], "recomendador", clientes[(i + k) % nClientes],
                                           "recomendado", recomienda);
        return enlaces;
    });
    cpuMotor += paso("verify", n, [&] {
        if (!act->Verificar()) std::printf("  (unexpected: the population does not verify)\n");
        return act->acciones.size();
    });
    std::size_t confirmadas = 0;
    // The action count is taken before Actualizar runs and is kept in confirmadas for the
    // bytes-per-action figure.
    cpuMotor += paso("commit", n, [&] {
        const std::size_t acciones = act->acciones.size();
        confirmadas = acciones;
        act->Actualizar();
        return acciones;
    });
    {
        // The engine's objects (instantiate, link, verify, commit) beside the floor, measured in a child
        // process of its own so that the engine's memory does not hide the floor's.
        const double kibMotor = static_cast<double>(rssKiB() - rssAntes);
        const std::size_t acciones = confirmadas;
        // Flushing before fork keeps the child from inheriting buffered output and printing it a
        // second time.
        std::fflush(stdout);
        int tubo[2];
        Piso piso;
        // If the pipe cannot be made, piso stays at zero and both ratios print as 0.
        if (pipe(tubo) == 0) {
            const pid_t hijo = fork();
            if (hijo == 0) {
                close(tubo[0]);
                Piso p = medirPiso(n);
                (void)!write(tubo[1], &p, sizeof p);
                // _exit ends the child without running destructors or atexit handlers, and without
                // flushing stdio.
                _exit(0);
            }
            close(tubo[1]);
            (void)!read(tubo[0], &piso, sizeof piso);
            close(tubo[0]);
            // Waits for the child after reading, so no finished child is left behind.
            waitpid(hijo, nullptr, 0);
        }
        // Bytes per action is kibMotor × 1024 / acciones; for example, 20,480 KiB over 100,000
        // actions prints 210.
        std::printf("%8zu  engine objects: cpu %.1f ms = %.2f x floor; holds %.1f MiB = %.2f x floor "
                    "(%.0f bytes per committed action)\n",
                    n, cpuMotor, piso.cpuMs > 0 ? cpuMotor / piso.cpuMs : 0.0, kibMotor / 1024.0,
                    piso.kib > 0 ? kibMotor / piso.kib : 0.0,
                    acciones ? kibMotor * 1024.0 / static_cast<double>(acciones) : 0.0);
        std::fflush(stdout);
    }
    // Finds every object id and every link id from 1 up to the space's counters, and checks each
    // Linea against the Pedido it was linked to, using the same i % nPedidos pairing. This step is
    // not added to cpuMotor.
    paso("lookups", n, [&] {
        std::size_t hallados = 0;
        for (std::int32_t id = 1; id <= e->contadorobjetos; ++id)
            hallados += e->BuscarObjeto(id) != nullptr;
        for (std::size_t i = 0; i < nLineas; ++i)
            hallados += e->estanrelacionados(lineas[i], pedidos[i % nPedidos], contiene->Id_Conector,
                                             "pedido") != nullptr;
        for (std::int32_t id = 1; id <= e->contadorEnlaces; ++id)
            hallados += e->BuscarRelacion(id) != nullptr;
        return hallados;
    });

    // A new activity for the deletions; act now refers to it.
    act = e->AgregarActividad();
    paso("delete (cascades)", n, [&] {
        // Deletes the Pedidos at even indices; for n = 100,000 that is 12,500 roots. The step
        // counts every action the activity then holds.
        for (std::size_t i = 0; i < nPedidos; i += 2)
            act->AgregarEliminacionObjeto(pedidos[i]);
        return act->acciones.size();
    });
    paso("verify deletions", n, [&] {
        if (!act->Verificar()) std::printf("  (unexpected: the deletions do not verify)\n");
        return act->acciones.size();
    });
    paso("undo half the roots", n, [&] {
        std::size_t deshechas = 0;
        // Undoes nPedidos / 4 actions from the end; for n = 100,000 that is 6,250.
        for (std::size_t i = 0; i < nPedidos / 4; ++i, ++deshechas)
            act->DeshacerUltimaAccion();
        return deshechas;
    });
    paso("verify + commit", n, [&] {
        // Counted before the verify and the commit.
        const std::size_t acciones = act->acciones.size();
        act->Verificar();
        act->Actualizar();
        return acciones;
    });

    act = e->AgregarActividad();
    paso("record + abort", n, [&] {
        // Records n / 10 new Clientes, each with a recomienda link and a change to its second
        // property, plus the deletion of the first Cliente. All of it is then aborted.
        for (std::size_t i = 0; i < n / 10; ++i) {
            TObjeto* c = act->AgregarCreacionObjeto(cliente)->ObjetoCreado;
            act->AgregarCreacionEnlace(c, "recomendador", clientes[i % nClientes], "recomendado", recomienda);
            act->AgregarModificacionPropiedad(c, c->Propiedades[1].get(), "42");
        }
        act->AgregarEliminacionObjeto(clientes[0]);
        const std::size_t acciones = act->acciones.size();
        act->Abortar();
        return acciones;
    });
    // The activity handle is released before the space is emptied.
    act.reset();
    paso("empty (borrarTodo)", n, [&] {
        // Objects and links left in the space, counted before borrarTodo empties it.
        const std::size_t total = e->Objetos.size() + e->asociaciones.size();
        e->borrarTodo();
        return total;
    });
    std::printf("%8zu  messages raised: %zu%s\n", n, mensajes,
                textos
                    ? (" (texts made for the listener: " + std::to_string(bytesDeTexto) + " bytes)").c_str()
                    : " (counted; no text made)");
    // Removes every model, this one included, while the unit and locale scopes are still in force.
    model::ModeloDeClases::BorrarModelos();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> tamanos;
    bool textos = false;
    for (int i = 1; i < argc; ++i) {
        // --textos may appear anywhere among the arguments. Anything else is read as a size, and a
        // non-number reads as 0, which the size check below rejects.
        if (std::string(argv[i]) == "--textos")
            textos = true;
        else
            tamanos.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    if (tamanos.empty()) tamanos = {10000, 50000, 100000};
    for (std::size_t n : tamanos) {
        // At 8, each class has at least two objects (2, 2 and 4). A smaller size ends the whole
        // run with status 2.
        if (n < 8) {
            std::fprintf(stderr, "size %zu too small (at least 8)\n", n);
            return 2;
        }
        // A fresh child for each size, so the peak memory of one size is not carried into the
        // next.
        const pid_t hijo = fork();
        if (hijo == 0) {
            ejecutar(n, textos);
            // Flushed by hand because _exit does not flush stdio.
            std::fflush(stdout);
            _exit(0);
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        // A child that crashed or returned non-zero stops the run with status 1, and the remaining
        // sizes are skipped.
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            std::fprintf(stderr, "size %zu failed\n", n);
            return 1;
        }
    }
    return 0;
}
