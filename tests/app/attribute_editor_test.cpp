// The attribute editor on a running space's object: saving reports the values the user changed.
#include "app_test_support.hpp"

namespace orvex::app::testing {
namespace {

std::string editar(const std::string& objeto, const std::string& fila, const std::string& valor) {
    return "panel rightclick object " + objeto +
           " in Espacio1 of Tienda\npopup Atributos\ncell Propiedades \"" + fila + "\" " + valor +
           "\nclick Guardar\n";
}

TEST_F(AppTest, SavingOneAttributeReportsThatAttributeAlone) {
    // Producto2's estado is empty: the editor shows the enumeration's first value, which is saved only when
    // picked.
    auto r = run(std::string(kCompileTienda) + kIniciarEspacio1 + kProductoSinCategoria + kProductoEnlazado +
                 editar("Producto2", "codigo (int )", "13") +
                 editar("Producto2", "estado (<<ENUM>>EstadoProducto )", "Activo") + "show messages\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string codigo = "El valor del atributo <codigo> del objeto <Producto2> ha sido modificado. "
                               "Nuevo valor es <13>.";
    const std::string estado = "El valor del atributo <estado> del objeto <Producto2> ha sido modificado. "
                               "Nuevo valor es <Activo>.";
    const auto enCodigo = r.out.find(codigo);
    const auto enEstado = r.out.find(estado);
    ASSERT_NE(enCodigo, std::string::npos) << r.out;
    ASSERT_NE(enEstado, std::string::npos) << r.out;
    // The second edit, not the first, reports estado; each reports one value.
    const auto segunda = r.out.find("> panel rightclick object Producto2", r.out.find("popup Atributos"));
    EXPECT_LT(enCodigo, segunda);
    EXPECT_GT(enEstado, segunda);
    std::size_t informes = 0;
    for (auto p = r.out.find("EM0009"); p != std::string::npos && p < r.out.find("> show messages");
         p = r.out.find("EM0009", p + 1))
        ++informes;
    EXPECT_EQ(informes, 2u) << r.out;
}

} // namespace
} // namespace orvex::app::testing
