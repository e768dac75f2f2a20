// Two object spaces created in the same host package: deleting one leaves the other's diagrams, snapshots
// and package; the snapshot dialog's fields are named by their own labels.
#include "app_test_support.hpp"
#include "platform/host/sqlite_db.hpp"

namespace orvex::app::testing {
namespace {

// The gestures of the space creation dialog that create SPACE in the package Ejecucion, on the diagram that
// the gestures DIAGRAM choose or make.
std::string nuevoEspacio(const std::string& espacio, const std::string& diagrama) {
    return "click Nuevo...\n"
           "in \"Crear Nuevo Espacio\" type NombreEspacio " +
           espacio +
           "\n"
           "click ...\n"
           "in \"Seleccionar Paquete\" node tvPackages Ejecucion\n"
           "click OK\n" +
           diagrama + "click Aceptar\n";
}

// Compiles the example, creates Espacio1 on the diagram Objetos and Espacio2 on a new diagram Otro, both in
// the package Ejecucion, and starts Espacio2.
const std::string kDosEspacios =
    std::string(kCompileTienda) + "menu TreeView Orvexia Ejecución Iniciar...\n" +
    nuevoEspacio("Espacio1", "choose diagramas Objetos\n") +
    nuevoEspacio("Espacio2", "click Nuevo...\ntype NombreDiagrama Otro\nclick Aceptar\n") +
    "click Ejecutar\n";

// Clicks ITEM in the popup of SPACE.
std::string menuEspacio(const std::string& espacio, const std::string& item) {
    return "panel rightclick space " + espacio + " in Tienda\npopup \"" + item + "\"\n";
}

// Stops the running SPACE without a sequence diagram.
std::string detener(const std::string& espacio) {
    return menuEspacio(espacio, "Detener Ejecución") + "click No\n";
}

// A snapshot named NAME of the running SPACE, then the stop.
std::string fotoYDetener(const std::string& espacio, const std::string& nombre) {
    return menuEspacio(espacio, "Sacar Foto") + "type Nombre " + nombre + "\ntype Descripcion \"De " +
           espacio + "\"\nclick Aceptar\n" + detener(espacio);
}

TEST_F(AppTest, DeletingASpaceKeepsTheOtherSpaceOfItsPackage) {
    auto r = run(kDosEspacios + fotoYDetener("Espacio2", "Foto2") + "panel start Espacio1 in Tienda\n" +
                 fotoYDetener("Espacio1", "Foto1") + menuEspacio("Espacio1", "Eliminar") +
                 "show package Tienda/Ejecucion\n"
                 "show package Tienda/Ejecucion/Secuencias\n"
                 "panel start Espacio2 in Tienda\n" +
                 detener("Espacio2") + "show panel\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // The package stays with its analyst and Espacio2's diagram; Espacio1's diagram goes.
    EXPECT_NE(
        r.out.find("  show package \"Tienda/Ejecucion\" notes \"Donde se ejecutan los espacios de objetos de "
                   "la tienda\"\n    Actor Analista\n    diagram Object \"Otro\"\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("diagram Object \"Objetos\""), std::string::npos) << r.out;
    // Only Espacio1's snapshot leaves the shared sequences package.
    EXPECT_NE(r.out.find("  show package \"Tienda/Ejecucion/Secuencias\"\n    diagram Object \"Foto2\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("    diagram Object \"Foto1\""), std::string::npos) << r.out;
    // Espacio2 still runs and stops; the panel shows it alone.
    EXPECT_NE(r.out.find("      space Espacio2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("      space Espacio1"), std::string::npos) << r.out;
}

// Stops the running SPACE with a sequence diagram named NAME.
std::string detenerConSecuencia(const std::string& espacio, const std::string& nombre) {
    return menuEspacio(espacio, "Detener Ejecución") + "click Si\ntype Nombre " + nombre +
           "\ntype Descripcion \"De " + espacio + "\"\nclick Aceptar\n";
}

// One object, a snapshot, another object and the stop with a sequence diagram: a lifeline and a note.
std::string sesionConSecuencia(const std::string& espacio, const std::string& sufijo) {
    return "panel instantiate Cliente in Tienda\n" + menuEspacio(espacio, "Sacar Foto") + "type Nombre Foto" +
           sufijo + "\ntype Descripcion \"De " + espacio +
           "\"\nclick Aceptar\npanel instantiate Cliente in Tienda\n" +
           detenerConSecuencia(espacio, "Sec" + sufijo);
}

TEST_F(AppTest, DeletingASpaceTakesItsLifelinesAndNotesFromTheSharedSequencesPackage) {
    auto r = run(kDosEspacios + sesionConSecuencia("Espacio2", "2") + "panel start Espacio1 in Tienda\n" +
                 sesionConSecuencia("Espacio1", "1") + menuEspacio("Espacio1", "Eliminar") +
                 "show package Tienda/Ejecucion/Secuencias\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    host::Database db = host::Database::open(repo.string(), host::Database::Mode::ReadOnly);
    auto texto = [&db](const std::string& sql) {
        std::string out;
        for (const auto& row : db.rows(sql))
            out += (out.empty() ? "" : ",") + host::sqlText(row[0]);
        return out;
    };
    const std::string secuencias = "(SELECT p.Package_ID FROM t_package p WHERE p.Name = 'Secuencias')";
    // Espacio2's diagrams stay with the lifeline and the note drawn on them; nothing of Espacio1 is left.
    EXPECT_EQ(texto("SELECT Name FROM t_diagram WHERE Package_ID = " + secuencias + " ORDER BY Name"),
              "Foto2,Sec2");
    EXPECT_EQ(texto("SELECT Object_Type FROM t_object WHERE Package_ID = " + secuencias +
                    " AND Object_Type <> 'Package' ORDER BY Object_Type"),
              "Note,Sequence");
    EXPECT_EQ(texto("SELECT COUNT(*) FROM t_object o WHERE o.Package_ID = " + secuencias +
                    " AND o.Object_Type <> 'Package' AND NOT EXISTS (SELECT 1 FROM t_diagramobjects d "
                    "WHERE d.Object_ID = o.Object_ID)"),
              "0");
}

TEST_F(AppTest, DeletingTheOnlySpaceOfAPackageDeletesThePackage) {
    auto r = run(kDosEspacios + detener("Espacio2") + menuEspacio("Espacio1", "Eliminar") +
                 "show package Tienda/Ejecucion\n" + menuEspacio("Espacio2", "Eliminar") +
                 "show package Tienda/Ejecucion\n");
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    // After the first deletion the package is there; after the last one it is gone with everything in it.
    EXPECT_NE(r.out.find("    Actor Analista\n    diagram Object \"Otro\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  refused: no package \"Tienda/Ejecucion\" in the repository\n"), std::string::npos)
        << r.out;
}

TEST_F(AppTest, SnapshotFieldsAreNamedByTheirLabels) {
    auto r = run(kDosEspacios + menuEspacio("Espacio2", "Sacar Foto") +
                 "show dialog\n"
                 "type \"Nombre:\" Foto\n"
                 "expect Aceptar disabled\n"
                 "type \"Descripción:\" Texto\n"
                 "expect Aceptar enabled\n"
                 "expect Nombre value Foto\n"
                 "type \"de esta sesión de ejecución.\" x\n");
    // The last gesture is refused: a line of text names no control.
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    EXPECT_NE(r.out.find("    edit Nombre \"Nombre:\" = \"\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    memo Descripcion \"Descripción:\" = \"\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"Presione Ok. para generar y guardar una copia del diagrama de objetos\" ="),
              std::string::npos)
        << r.out;
    for (const std::string control : {"Aceptar", "Nombre"})
        EXPECT_NE(r.out.find("  expect " + control + ": ok\n"), std::string::npos) << control;
    EXPECT_EQ(r.out.find("ok false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  refused: "), std::string::npos) << r.out;
}

} // namespace
} // namespace orvex::app::testing
