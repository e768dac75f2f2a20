#pragma once
// A compiled sales model, a package for object spaces with an object diagram, and helpers that drive the
// add-in through its real entry points (host menus, panel events, dialogs answered by the scripted user).
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvex::test {

class EspacioPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        modelo = e.b.addPackage("Modelo");
        ventas = e.b.addPackage("Ventas", modelo);
        cliente = e.b.addClass(ventas, "Cliente");
        e.b.addAttribute(cliente, "nombre", "string");
        pedido = e.b.addClass(ventas, "Pedido");
        e.b.addAttribute(pedido, "numero", "int");
        // Navigable towards the orders only.
        realiza = e.b.addAssociation(cliente, pedido,
                                     {.name = "realiza",
                                      .direction = "Source -> Destination",
                                      .source = {.role = "cliente", .card = "0..1"},
                                      .target = {.role = "pedidos", .card = "0..*"}});
        // An invoice needs its customer: a new invoice is incomplete.
        factura = e.b.addClass(ventas, "Factura");
        e.b.addAssociation(cliente, factura,
                           {.name = "emite",
                            .direction = "Bi-Directional",
                            .source = {.role = "titular", .card = "1", .navigable = true},
                            .target = {.role = "facturas", .card = "0..*", .navigable = true}});
        // Students enrol in courses through an association class.
        alumno = e.b.addClass(ventas, "Alumno");
        curso = e.b.addClass(ventas, "Curso");
        inscripcion = e.b.addClass(ventas, "Inscripcion");
        cursa = e.b.addAssociation(alumno, curso,
                                   {.name = "cursa",
                                    .direction = "Bi-Directional",
                                    .source = {.role = "alumnos", .card = "0..*", .navigable = true},
                                    .target = {.role = "cursos", .card = "0..*", .navigable = true}});
        e.b.makeAssociationClass(inscripcion, cursa);
        persona = e.b.addClass(ventas, "Persona", {.isAbstract = true});
        empleado = e.b.addClass(ventas, "Empleado");
        e.b.addGeneralization(empleado, persona);
        // Persona knows other people both ways: a self-association with two roles.
        conoce = e.b.addAssociation(persona, persona,
                                    {.name = "conoce",
                                     .direction = "Bi-Directional",
                                     .source = {.role = "conocido", .card = "0..*", .navigable = true},
                                     .target = {.role = "amigo", .card = "0..*", .navigable = true}});
        producto = e.b.addClass(ventas, "Producto");
        pieza = e.b.addClass(ventas, "Pieza");
        // A product owns its parts (composition on the product's end).
        compone = e.b.addAssociation(
            pieza, producto,
            {.name = "compone",
             .direction = "Bi-Directional",
             .source = {.role = "piezas", .card = "0..*", .navigable = true},
             .target = {.role = "producto", .card = "0..1", .aggregation = 2, .navigable = true}});
        espacios = e.b.addPackage("Espacios", modelo);
        objetos = e.b.addDiagram(espacios, "Objetos", "Object");
        e.conectarYAbrir();
        compilar();
    }

    void compilar() {
        e.contexto(ea::otPackage, ventas);
        e.driver.in("Compilar Paquete").type("nombreModelo", "Ventas").click("Compilar");
        ASSERT_EQ(e.click("TreeView", "-&Compilación", "Nueva Compilacion..."), com::S_OK);
        ASSERT_NE(m(), nullptr);
        ASSERT_EQ(m()->EstadoModelo, model::PendienteEjecucion);
    }

    model::ModeloDeClases* m() {
        auto activo = e.orvex->activar();
        return model::ModeloDeClases::BuscarporRaiz(ventas);
    }
    space::EspacioObjetos* espacio(const std::string& nombre = "Espacio1") {
        auto activo = e.orvex->activar();
        return m() ? m()->BuscarEspacioNombre(nombre) : nullptr;
    }

    // The scripted user's steps from the start dialog through the creation dialog (package Espacios,
    // diagram `diagrama`) back to the start dialog.
    void pasosCrearEspacio(const std::string& nombre, const std::string& diagrama = "Objetos") {
        e.driver.in("Iniciar Ejecución de Modelo de Clases")
            .click("Nuevo...")
            .in("Crear Nuevo Espacio")
            .type("NombreEspacio", nombre)
            .click("...")
            .in("Seleccionar Paquete")
            .node("tvPackages", {"Espacios"})
            .click("OK")
            .in("Crear Nuevo Espacio")
            .choose("diagramas", diagrama)
            .click("Aceptar");
    }

    // "Iniciar..." on the model's package, creating a space and starting it.
    void crearEIniciar(const std::string& nombre = "Espacio1") {
        pasosCrearEspacio(nombre);
        e.driver.in("Iniciar Ejecución de Modelo de Clases").click("Ejecutar");
        e.contexto(ea::otPackage, ventas);
        ASSERT_EQ(e.click("TreeView", "-&Ejecución", "Iniciar..."), com::S_OK);
        ASSERT_EQ(e.driver.pendingSteps(), 0u);
        ASSERT_TRUE(e.driver.refusals().empty()) << e.driver.refusals().front();
    }

    // "Crear Objeto" on a class element in the project tree.
    com::HRESULT instanciar(std::int32_t clase) {
        e.contexto(ea::otElement, clase);
        return e.click("TreeView", "-&Ejecución", "Crear Objeto");
    }

    // An object of the first space by name.
    space::TObjeto* objeto(const std::string& nombre) {
        if (space::EspacioObjetos* s = espacio())
            for (const auto& o : s->Objetos)
                if (o->Nombre == nombre) return o.get();
        return nullptr;
    }
    std::int32_t num(const std::string& nombre) {
        space::TObjeto* o = objeto(nombre);
        return o ? o->IdNodo : 0;
    }
    // Drags object `arrastrado` onto the role `rol` shown under `dueno`: the drag-over test, then the
    // drop when it is allowed. Answers whether it was allowed.
    bool enlazar(const std::string& arrastrado, const std::string& rol, const std::string& dueno,
                 std::int32_t asociacion) {
        panelctl::DragAnswer r = eventos().dragOver("Objeto", num(arrastrado), arrastrado, "Rol", asociacion,
                                                    rol, num(dueno), ventas, "Espacio1");
        EXPECT_EQ(r.hr, com::DISP_E_MEMBERNOTFOUND);
        if (r.allowed) {
            EXPECT_EQ(eventos().linkObjects(num(arrastrado), num(dueno), asociacion, rol),
                      com::DISP_E_MEMBERNOTFOUND);
        }
        return r.allowed;
    }

    panelctl::PanelEvents& eventos() { return e.comunicador()->events(); }

    // The Object elements of the spaces' package, as "name:classifier".
    std::vector<std::string> elementosObjeto() {
        std::vector<std::string> out;
        auto elementos = e.repo->GetPackageByID(espacios)->Elements();
        for (std::int32_t i = 0; i < elementos->Count(); ++i) {
            auto el = com::queryInterface<ea::IDualElement>(elementos->GetAt(i));
            if (el && el->Type() == "Object")
                out.push_back(el->Name() + ":" + e.repo->GetElementByID(el->ClassfierID())->Name());
        }
        return out;
    }
    // The boxes of a diagram as "element name@left,top,right,bottom".
    std::vector<std::string> cajas(std::int32_t diagrama) {
        std::vector<std::string> out;
        auto lista = e.repo->GetDiagramByID(diagrama)->DiagramObjects();
        for (std::int32_t i = 0; i < lista->Count(); ++i) {
            auto o = com::queryInterface<ea::IDualDiagramObject>(lista->GetAt(i));
            out.push_back(e.repo->GetElementByID(o->ElementID())->Name() + "@" + std::to_string(o->left()) +
                          "," + std::to_string(o->top()) + "," + std::to_string(o->right()) + "," +
                          std::to_string(o->bottom()));
        }
        return out;
    }
    // The diagram links of a diagram as "connector id:hidden?".
    std::vector<std::pair<std::int32_t, bool>> lineas(std::int32_t diagrama) {
        std::vector<std::pair<std::int32_t, bool>> out;
        auto lista = e.repo->GetDiagramByID(diagrama)->DiagramLinks();
        for (std::int32_t i = 0; i < lista->Count(); ++i) {
            auto l = com::queryInterface<ea::IDualDiagramLink>(lista->GetAt(i));
            out.emplace_back(l->ConnectorID(), l->IsHidden());
        }
        return out;
    }
    long cuenta(const std::string& codigo) {
        const auto c = codigos();
        return std::count(c.begin(), c.end(), codigo);
    }
    std::vector<std::string> codigos() {
        std::vector<std::string> out;
        for (const auto& m : e.comunicador()->messages())
            out.push_back(m.code);
        return out;
    }

    AddinHarness e;
    std::int32_t modelo = 0, ventas = 0, cliente = 0, pedido = 0, realiza = 0, persona = 0, empleado = 0,
                 conoce = 0, producto = 0, pieza = 0, compone = 0, espacios = 0, objetos = 0, factura = 0,
                 alumno = 0, curso = 0, inscripcion = 0, cursa = 0;
};

} // namespace orvex::test
