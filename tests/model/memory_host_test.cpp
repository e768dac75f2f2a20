// The in-memory host answers the compiler as the SQLite host does: the same package compiles to the same
// classes and diagnostics through either.
#include "model/model_harness.hpp"
#include "model/modelo.hpp"
#include "platform/host_memory/memory_host.hpp"

#include <gtest/gtest.h>

namespace orvex::model {
namespace {

using prueba::ModelHarness;

// Summary compared between the two hosts. It holds the class names with an abstract mark, the
// forwarded codes without the compilation frame, and the final model state.
struct Resultado {
    std::vector<std::string> clases; // name and "abstract" mark, in model order
    std::vector<std::string> codigos;
    TEstadosModelo estado = Creado;
};

// Reads the codes from h.mensajes, so the model's callback must record into that same harness.
Resultado resumir(ModelHarness& h, ModeloDeClases& m) {
    Resultado r;
    for (const auto& c : m.Clases)
        r.clases.push_back(c->Nombre + (c->EsAbstracta ? " abstracta" : ""));
    r.codigos = h.codigos();
    r.estado = m.EstadoModelo;
    return r;
}

// Builds the same package twice, once through RepositoryBuilder and once from in-memory tables.
// Both models are compiled with the same panel type, and their classes, codes and final state must
// match.
TEST(HostEnMemoria, CompilaComoElHostSqlite) {
    Resultado sqlite;
    {
        ModelHarness h;
        auto raiz = h.b.addPackage("Raiz");
        auto cliente = h.b.addClass(raiz, "Cliente");
        h.b.addAttribute(cliente, "nombre", "Cadena");
        h.b.addClass(raiz, "Pedido", {.isAbstract = true});
        h.b.addElement(raiz, "UseCase", "Comprar");
        sqlite = resumir(h, *h.compilar(raiz));
    }
    Resultado memoria;
    {
        ModelHarness h;
        host::memoria::Tablas t;
        t.paquetes.push_back({"Raiz", 0, {}, {1, 2, 3}});
        host::memoria::ElementoMem cliente;
        cliente.tipo = "Class";
        cliente.nombre = "Cliente";
        // Every element names package 1, the root id the in-memory model is created with below.
        cliente.paquete = 1;
        cliente.atributos = {{"nombre", "Cadena"}};
        host::memoria::ElementoMem pedido;
        pedido.tipo = "Class";
        pedido.nombre = "Pedido";
        pedido.paquete = 1;
        // The abstract flag is the string "1" here, where the builder takes a bool.
        pedido.abstracto = "1";
        host::memoria::ElementoMem caso;
        caso.tipo = "UseCase";
        caso.nombre = "Comprar";
        caso.paquete = 1;
        t.elementos = {cliente, pedido, caso};
        auto m = ModeloDeClases::Crear("Raiz", 1, "M", std::make_shared<host::memoria::RepositorioMem>(t));
        // Set by hand because h.modelo reads the builder's repository, not these tables. It
        // records into h.mensajes so that resumir and h.codigos see the messages.
        m->mensajelevantado = [&h](std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                                   std::int32_t numero, std::int32_t idModelo, std::int32_t origen,
                                   const std::string& codigo) {
            h.mensajes.push_back({tipo, texto, ubicacion, numero, idModelo, origen, codigo});
        };
        m->Compilar(h.panel);
        memoria = resumir(h, *m);
    }
    EXPECT_EQ(memoria.clases, (std::vector<std::string>{"Cliente", "Pedido abstracta"}));
    EXPECT_EQ(memoria.clases, sqlite.clases);
    EXPECT_FALSE(memoria.codigos.empty()) << "the use case and the unknown type are reported";
    EXPECT_EQ(memoria.codigos, sqlite.codigos);
    EXPECT_EQ(memoria.estado, sqlite.estado);
}

} // namespace
} // namespace orvex::model
