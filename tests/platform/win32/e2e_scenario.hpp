#pragma once
// One session of the add-in, shared by the Linux test that plays it through the controller
// (tests/platform/win32_events) and the Windows program that plays it through Orvex_Addin.dll under Wine:
// the same tables, the same events, the same dialog gestures and the same way of writing down what happened,
// so that the two records can be compared line for line (expected/compile_session.txt).
#include "platform/host_memory/memory_host.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

// A model "Ventas" (root package 1, with a sub-package "Personas") whose compile reports an unknown type.
inline orvex::host::memoria::Tablas tables() {
    using namespace orvex::host::memoria;
    Tablas t;
    t.paquetes = {{"Ventas", 0, {2}, {1, 3}}, {"Personas", 1, {}, {2}}};
    auto clase = [&](std::string nombre, std::int32_t paquete,
                     std::vector<std::pair<std::string, std::string>> atributos) {
        ElementoMem e;
        e.tipo = "Class";
        e.nombre = std::move(nombre);
        e.paquete = paquete;
        e.atributos = std::move(atributos);
        t.elementos.push_back(std::move(e));
    };
    clase("Pedido", 1, {{"total", "float"}, {"estado", "Estado"}});
    clase("Cliente", 2, {{"nombre", "string"}, {"alta", "date"}});
    clase("Linea", 1, {{"cantidad", "int"}});
    ConectorMem c;
    c.tipo = "Association";
    c.direccion = "Source -> Destination";
    c.cliente = 2;
    c.proveedor = 1;
    c.cardOrigen = "1";
    c.cardDestino = "0..*";
    c.rolOrigen = "cliente";
    c.rolDestino = "pedidos";
    t.conectores.push_back(c);
    t.elementos[0].conectores.push_back(1);
    t.elementos[1].conectores.push_back(1);
    return t;
}

// The package selected in the project tree while the menus are used.
constexpr std::int32_t kSelectedPackage = 1;

// The events in order; for menus, an empty menu name is the top level.
struct Event {
    const char* name;
    const char* location;
    const char* menu;
    const char* item;
};
inline const std::vector<Event>& events() {
    static const std::vector<Event> list = {
        {"EA_Connect", "", "", ""},
        {"EA_FileOpen", "", "", ""},
        {"EA_GetMenuItems", "TreeView", "", ""},
        {"EA_GetMenuItems", "TreeView", "-&Orvexia", ""},
        {"EA_GetMenuItems", "TreeView", "-&Compilación", ""},
        {"EA_GetMenuState", "TreeView", "-&Compilación", "Nueva Compilacion..."},
        {"EA_MenuClick", "TreeView", "-&Compilación", "Nueva Compilacion..."},
        {"EA_FileClose", "", "", ""},
        {"EA_Disconnect", "", "", ""},
    };
    return list;
}

// What a person does in the compile dialog.
inline const char* gestures() {
    return "in TCompilar\n"
           "type nombreModelo \"Ventas 1\"\n"
           "click Compilar\n";
}

// The line that heads an event's record: the event, its arguments, its result code and what it answered.
inline std::string eventLine(const Event& e, long hr, const std::string& answer) {
    std::string line = std::string("== ") + e.name + "(";
    if (*e.location) line += std::string(e.location) + ", \"" + e.menu + "\"";
    if (*e.item) line += std::string(", \"") + e.item + "\"";
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr) & 0xFFFFFFFFul);
    line += std::string(") -> ") + code;
    if (!answer.empty()) line += " " + answer;
    return line;
}

inline std::string join(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k)
        out += (k ? ", " : "") + items[k];
    return out + "]";
}

} // namespace e2e
