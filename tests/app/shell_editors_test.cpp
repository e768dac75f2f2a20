// The shell draws what a person needs to fill the execution and resolution dialogs: a grid row's choices,
// its read-only state and its "..." button, and the cell being edited in place with what was typed so far.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

const std::string kEspacioConProducto =
    std::string(kCompileTienda) + kIniciarEspacio1 + kProductoSinCategoria + kProductoEnlazado;

TEST_F(AppTest, ShellShowsGridEditorsAndTheCellBeingEdited) {
    auto r = cli({"shell", repo.string()}, kEspacioConProducto + kCodigoMalFormado +
                                               "edit 1\n"
                                               "key Escape\n"
                                               "click Cancelar\n"
                                               "click Cerrar\n"
                                               "click Cancelar\n"
                                               "quit\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string& o = r.out;
    const auto grid = o.find("[ Modificar Atributo(s) ]  (TDatosClase)\n");
    ASSERT_NE(grid, std::string::npos) << o;
    for (const std::string row : {
             "      4. \"disponible (boolean )\" \"true\" choices: \"True\" \"False\"\n",
             "      5. \"fechaAlta (date )\" \"",
             "      6. \"imagen (file )\" \"\" (read-only) [...]\n",
             "      7. \"estado (<<ENUM>>EstadoProducto )\" \"Activo\" choices: \"Activo\" \"Agotado\" "
             "\"Descatalogado\"\n",
         })
        EXPECT_NE(o.find(row, grid), std::string::npos) << row;
    // The inconsistent value is being edited as the dialog opens; typing shows in the drawing.
    const auto resolution = o.find("[ Modificar Atributos Inconsistentes ]  (TModificarAtributo)\n");
    ASSERT_NE(resolution, std::string::npos) << o;
    EXPECT_NE(o.find("      1. > \"doce\" \"codigo\" \"int\" editing: \"doce\"\n", resolution),
              std::string::npos)
        << o.substr(resolution);
    EXPECT_NE(o.find("      1. > \"doce\" \"codigo\" \"int\" editing: \"1\"\n", resolution),
              std::string::npos)
        << o.substr(resolution);
}

} // namespace
} // namespace orvex::app::testing
