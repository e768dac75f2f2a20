// What a committed gesture leaves in the repository and the transcript: a snapshot taken earlier is neither
// changed visibly nor reloaded afterwards.
#include "app_test_support.hpp"
#include "platform/host/sqlite_db.hpp"

namespace orvex::app::testing {
namespace {

// The answers of one query on the repository file, each row's columns joined with '|'.
std::vector<std::string> filas(const std::filesystem::path& repo, const std::string& sql) {
    host::Database db = host::Database::open(repo.string(), host::Database::Mode::ReadOnly);
    std::vector<std::string> out;
    for (const auto& row : db.rows(sql)) {
        std::string linea;
        for (std::size_t i = 0; i < row.size(); ++i)
            linea += (i ? "|" : "") + host::sqlText(row[i]);
        out.push_back(linea);
    }
    return out;
}

TEST_F(AppTest, ASnapshotIsLeftAsItWasByLaterGestures) {
    auto r = run(std::string(kCompileTienda) + kIniciarEspacio1 +
                 "panel instantiate Cliente in Tienda\n"
                 "panel instantiate Cliente in Tienda\n"
                 "panel rightclick space Espacio1 in Tienda\n"
                 "popup \"Sacar Foto\"\n"
                 "type Nombre Foto1\n"
                 "type Descripcion \"Dos clientes\"\n"
                 "click Aceptar\n"
                 "panel link Cliente2 recomienda Cliente1 in Espacio1 of Tienda\n"
                 "panel instantiate Cliente in Tienda\n"
                 "panel rightclick object Cliente3 in Espacio1 of Tienda\n"
                 "popup Eliminar\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // After the snapshot was taken, the gestures reload the object diagram but never the snapshot.
    const auto despues = r.out.find("> panel link Cliente2");
    ASSERT_NE(despues, std::string::npos) << r.out;
    const std::string tras = r.out.substr(despues);
    EXPECT_NE(tras.find("host ReloadDiagram #3 \"Tienda/Ejecucion/Objetos\""), std::string::npos) << tras;
    EXPECT_EQ(tras.find("Secuencias/Foto1"), std::string::npos) << tras;
    // The snapshot shows its two boxes and no line: the later link's line there is hidden.
    const std::string foto = "(SELECT Diagram_ID FROM t_diagram WHERE Name = 'Foto1')";
    EXPECT_EQ(filas(repo, "SELECT COUNT(*) FROM t_diagramobjects WHERE Diagram_ID = " + foto),
              std::vector<std::string>{"2"});
    EXPECT_EQ(filas(repo, "SELECT Hidden FROM t_diagramlinks WHERE DiagramID = " + foto),
              std::vector<std::string>{"1"});
    EXPECT_EQ(filas(repo, "SELECT Locked FROM t_diagram WHERE Diagram_ID = " + foto),
              std::vector<std::string>{"1"});
}

} // namespace
} // namespace orvex::app::testing
