// The diagnostic catalogue and the single reporting operation: filtering, completion, counting, state,
// forwarding and keeping.
#include "model/diagnostic_catalogue.hpp"
#include "model/model_harness.hpp"
#include "model/modelo.hpp"

#include <gtest/gtest.h>
#include <set>

namespace orvex::model {
namespace {

using prueba::ModelHarness;

// Walks every catalogue row. Each row's Diagnostico value must equal its index, which lets the
// table be read by indexing with the enum. Codes must be distinct, which is checked through
// insert().second being false on a repeat. The CM0021Asociacion row and any row with an empty code
// are left out of the uniqueness check.
TEST(Catalogo, CadaFilaEstaEnSuLugarYLosCodigosSonUnicos) {
    std::set<std::string_view> codigos;
    for (std::size_t i = 0; i < kCatalogoDiagnosticos.size(); ++i) {
        const auto& e = kCatalogoDiagnosticos[i];
        EXPECT_EQ(static_cast<std::size_t>(e.diagnostico), i);
        if (e.diagnostico == Diagnostico::CM0021Asociacion || e.codigo.empty()) continue;
        EXPECT_TRUE(codigos.insert(e.codigo).second) << e.codigo;
    }
    EXPECT_EQ(codigos.size(), 22u); // CM0001 to CM0024 without CM0021 (rebuilt when reported) and CM0023
    // A code with no row gives nullptr rather than failing, so callers must check the result
    // before reading it.
    EXPECT_EQ(buscarCodigo("CM0023"), nullptr);
    // A lookup by code returns the whole row, so both its severity and its message kind can be
    // read from it.
    EXPECT_EQ(buscarCodigo("CM0011")->tipo, EsError);
    EXPECT_EQ(buscarCodigo("CM0011")->tipomensaje, Multiplicidad_incorrecta);
}

// Each case builds a diagnostic through nuevoDiagnostico with placeholder text and no location. It
// checks the severity (Tipo) and message kind the catalogue assigns, and that origen starts at 0.
// CM0019, CM0022 and CM0024 come out as errors, while CM0021Herencia is only a warning of kind
// informacion.
TEST(Catalogo, SeveridadesYTiposDeLosCodigos) {
    struct Caso {
        Diagnostico d;
        Tipomensaje tipo;
        tipotextomensaje clase;
    } casos[] = {
        {Diagnostico::CM0001, esInfo, informacion},
        {Diagnostico::CM0002, esInfo, fin_compilacion},
        {Diagnostico::CM0010, EsAviso, Multiplicidad_Faltante},
        {Diagnostico::CM0012, EsAviso, navegabilidad_No_especificada},
        {Diagnostico::CM0015, EsAviso, Asociacion_sin_nombre},
        {Diagnostico::CM0017, EsAviso, estereotipo_desconocido},
        {Diagnostico::CM0018, EsAviso, Elemento_Desconocido},
        {Diagnostico::CM0019, EsError, Herencia_Ciclica},
        {Diagnostico::CM0020, EsAviso, Relacion_Desconocida},
        {Diagnostico::CM0021Herencia, EsAviso, informacion},
        {Diagnostico::CM0022, EsError, compilacion_abortada},
        {Diagnostico::CM0024, EsError, clase_sinnombre},
        {Diagnostico::Separador, EsAviso, mensaje_blanco},
    };
    for (const auto& c : casos) {
        // A null location is accepted, so these checks do not depend on any model node.
        auto e = nuevoDiagnostico(c.d, "t", nullptr);
        EXPECT_EQ(e->Tipo, c.tipo) << e->codigo;
        EXPECT_EQ(e->tipomensaje, c.clase) << e->codigo;
        EXPECT_EQ(e->origen, 0);
    }
}

// herenciaCiclica chooses its wording by count. One class gives the singular "autoherencia"
// sentence. Several classes give the plural sentence with the names joined by ", ".
TEST(Catalogo, TextosDeLosConstructores) {
    EXPECT_EQ(diag::herenciaCiclica({"A"}, nullptr)->Mensaje, "La clase: <A> posee una autoherencia.");
    EXPECT_EQ(diag::herenciaCiclica({"A", "B", "C"}, nullptr)->Mensaje,
              "Las clases: <A, B, C>, poseen una herencia ciclica.");
    // The last argument ("0..*") is the assumed multiplicity and is appended directly after "Se
    // asumirá:", with no space.
    EXPECT_EQ(
        diag::multiplicidadFaltante("r", "A", "B", "rol", "B", "0..*", nullptr)->Mensaje,
        "La multiplicidad de la asociación: <r> existente entre las clases: <A> y <B> en el término: <B>, no "
        "está presente. Se asumirá:0..*");
    EXPECT_EQ(diag::compilacionAbortada("M")->Mensaje, "Fin de Compilación de: <M> Compilación interrumpida");
    // This builder yields code CM0020 with empty text but keeps the relation name. When it is
    // reported with both end ids, levantarMensaje rebuilds it as CM0021 from that name.
    auto r = diag::relacionFueraAsociacion("rel", nullptr);
    EXPECT_EQ(r->codigo, "CM0020");
    EXPECT_EQ(r->Mensaje, "");
    EXPECT_EQ(r->nombreRelacion(), "rel");
    // The inheritance variant starts with no code at all, which is what the rebuild test sees when
    // no ids are given.
    EXPECT_EQ(diag::relacionFueraHerencia("g", nullptr)->codigo, "");
}

// Fixture with a package "Raiz" in the harness repository and the model created for it, whose
// callback records into e.mensajes. raiz and m are initialised after e because they are declared
// after it, and both need e.
struct ConModelo {
    ModelHarness e;
    std::int32_t raiz = e.b.addPackage("Raiz");
    ModeloDeClases* m = e.modelo(raiz);

    // Wraps TError::crear with fixed text "texto" and code "C". It returns what levantarMensaje
    // kept, which is null when the option filter drops the report.
    TError* reportar(Tipomensaje tipo, tipotextomensaje clase, Nodo* ubicacion = nullptr,
                     std::int32_t origen = 0) {
        return m->levantarMensaje(TError::crear(tipo, "texto", nullptr, "", clase, "C", origen), ubicacion);
    }
};

// Four reports in order: info, warning, runtime (origen 1), and an error located at the root
// package. Info changes nothing. The warning raises nroavisos but leaves the state at
// Compilandose. Only the error raises nroErrores and moves the state to EnError.
TEST(LevantarMensaje, CuentaCambiaElEstadoYReenvia) {
    ConModelo f;
    f.m->EstadoModelo = Compilandose;
    f.reportar(esInfo, informacion);
    EXPECT_EQ(f.m->EstadoModelo, Compilandose);
    f.reportar(EsAviso, informacion);
    EXPECT_EQ(f.m->nroavisos, 1);
    EXPECT_EQ(f.m->EstadoModelo, Compilandose);
    f.reportar(esEjec, creacion_Objeto, nullptr, 1);
    f.reportar(EsError, tipo_sintipo, f.m->PaqueteRaiz);
    EXPECT_EQ(f.m->nroErrores, 1);
    EXPECT_EQ(f.m->EstadoModelo, EnError);
    ASSERT_EQ(f.e.mensajes.size(), 4u);
    std::vector<std::int32_t> tipos, numeros;
    for (const auto& msg : f.e.mensajes) {
        tipos.push_back(msg.tipo);
        numeros.push_back(msg.numero);
        EXPECT_EQ(msg.idModelo, f.raiz);
        EXPECT_EQ(msg.codigo, "C");
    }
    // The forwarded tipo is the enum's integer value. In report order that is esInfo 1, EsAviso 2,
    // esEjec 5 and EsError 0.
    EXPECT_EQ(tipos, (std::vector<std::int32_t>{1, 2, 5, 0}));
    // Forwarded numbers run 0, 1, 2, 3 in report order, one for each kept message.
    EXPECT_EQ(numeros, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(f.e.mensajes[2].origen, 1);
    EXPECT_EQ(f.e.mensajes[0].ubicacion, "");
    // The location is the node's path. A package path ends with a backslash, and no node gives an
    // empty string.
    EXPECT_EQ(f.e.mensajes[3].ubicacion, "Raiz\\");
    // The kept TError stores the same path string in strubicacion, and every report, including the
    // runtime one, is kept.
    EXPECT_EQ(f.m->errores[3]->strubicacion, "Raiz\\");
    EXPECT_EQ(f.m->errores.size(), 4u);
}

// Each case turns one compiler option off, reports a warning of the matching kind, and expects it
// dropped entirely: null return, nothing forwarded, nothing kept, no warning counted. Turning the
// option on again lets the report through. estereotipo_desconocido is gated by
// relaciones_Desconocidas, not by estereotipos_Desconocidos.
TEST(LevantarMensaje, FiltroPorOpciones) {
    struct Caso {
        tipotextomensaje clase;
        // A pointer to a bool member lets the single loop switch a different option field for each
        // case.
        bool Opciones_compilador::*opcion;
    } casos[] = {
        {Relacion_Desconocida, &Opciones_compilador::relaciones_Desconocidas},
        {Asociacion_sin_nombre, &Opciones_compilador::asoc_sin_nombre},
        {estereotipo_desconocido, &Opciones_compilador::relaciones_Desconocidas},
        {Multiplicidad_Faltante, &Opciones_compilador::multi_faltante},
        {Elemento_Desconocido, &Opciones_compilador::elementos_Desconocidos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.clase));
        // A new fixture for each case starts with empty messages and counters, and its harness
        // constructor calls iniciaclase, which restores the default options.
        ConModelo f;
        f.e.opciones().*c.opcion = false;
        EXPECT_EQ(f.reportar(EsAviso, c.clase), nullptr);
        EXPECT_TRUE(f.e.mensajes.empty());
        EXPECT_TRUE(f.m->errores.empty());
        EXPECT_EQ(f.m->nroavisos, 0);
        f.e.opciones().*c.opcion = true;
        EXPECT_NE(f.reportar(EsAviso, c.clase), nullptr);
        ASSERT_EQ(f.e.mensajes.size(), 1u);
        EXPECT_EQ(f.e.mensajes[0].numero, 0); // dropped diagnostics take no number
    }
    // The options producers test themselves do not filter here.
    ConModelo g;
    // Turning these three options off does not make levantarMensaje drop anything, so their kinds,
    // and informacion, are still kept.
    g.e.opciones().estereotipos_Desconocidos = false;
    g.e.opciones().Navegabilidad_Faltante = false;
    g.e.opciones().elementos_internos_Clase = false;
    EXPECT_NE(g.reportar(EsAviso, estereotipo_desconocido), nullptr);
    EXPECT_NE(g.reportar(EsAviso, navegabilidad_No_especificada), nullptr);
    EXPECT_NE(g.reportar(EsAviso, informacion), nullptr);
}

// Cliente is a class in the model's root package, while Banco is an Actor in another package. When
// both end ids are given, levantarMensaje reads both names from the host, rewrites the text and
// sets code CM0021 with kind Relacion_Desconocida.
TEST(LevantarMensaje, RelacionFueraDelModeloSeReconstruyeDesdeElHost) {
    ConModelo f;
    auto a = f.e.b.addClass(f.raiz, "Cliente");
    auto otro = f.e.b.addPackage("Otro");
    auto x = f.e.b.addElement(otro, "Actor", "Banco");
    // The two trailing arguments are the ids of the relation's two ends, a and x.
    auto kept =
        f.m->levantarMensaje(diag::relacionFueraAsociacion("paga", f.m->PaqueteRaiz), f.m->PaqueteRaiz, a, x);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->codigo, "CM0021");
    EXPECT_EQ(kept->Mensaje,
              "La relación con nombre: <paga>, entre los elementos: <Cliente> y <Banco>. Será ignorada. "
              "Uno de los elementos esta fuera del alcance del modelo o de Orvex.");
    EXPECT_EQ(kept->tipomensaje, Relacion_Desconocida);
    // An end the host does not have any more: no name, no failure.
    auto otra =
        f.m->levantarMensaje(diag::relacionFueraHerencia("g", f.m->PaqueteRaiz), f.m->PaqueteRaiz, a, 99999);
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->Mensaje,
              "La relación con nombre: <g>, entre los elementos: <Cliente> y <>. Será ignorada. Uno de "
              "los elementos esta fuera del alcance del modelo o de Orvex.");
    // Only with both ids is the text rebuilt.
    auto sinIds = f.m->levantarMensaje(diag::relacionFueraHerencia("g", nullptr), nullptr, a, 0);
    EXPECT_EQ(sinIds->codigo, "");
    EXPECT_EQ(sinIds->Mensaje, "");
}

// The model is created with no repository, and mensajelevantado is never set. Reporting still
// counts and keeps the diagnostic, and a null TError simply returns null.
TEST(LevantarMensaje, SinCallbackNoFalla) {
    UnidadModelo u;
    // Makes u the current unit for this scope, which ModeloDeClases::Crear needs.
    ScopedUnidad s(u);
    auto m = ModeloDeClases::Crear("R", 1, "M", nullptr);
    EXPECT_NE(m->levantarMensaje(diag::sinTipo("x", nullptr), nullptr), nullptr);
    EXPECT_EQ(m->nroErrores, 1);
    EXPECT_EQ(m->levantarMensaje(nullptr, nullptr), nullptr);
}

// guardar copies the fields of another options object. Opciones_Ejecucion::guardar takes
// positional values, and only the flags and the colour are checked here.
// Opciones_Documentacion::Guardar takes the level and the glossary flag.
TEST(Opciones, GuardarCambiaLosCampos) {
    Opciones_compilador o;
    Opciones_compilador nuevas;
    nuevas.Estereotipo_Enum = "enum";
    nuevas.multi_pre = "1";
    nuevas.asoc_sin_nombre = false;
    o.guardar(nuevas);
    EXPECT_EQ(o.Estereotipo_Enum, "enum");
    EXPECT_EQ(o.multi_pre, "1");
    EXPECT_FALSE(o.asoc_sin_nombre);
    Opciones_Ejecucion x;
    x.guardar(false, 5, "pre", 6, true, true, 255, false);
    EXPECT_FALSE(x.Generear_Elementos_EA);
    EXPECT_TRUE(x.usar_conf_pre);
    EXPECT_TRUE(x.Vaciar_Espacio);
    EXPECT_EQ(x.ColorClaseAsociativa, 255);
    EXPECT_FALSE(x.bORRAR_Elementos_EA_AlVaciar);
    Opciones_Documentacion d;
    d.Guardar(Rgalta, false);
    EXPECT_EQ(d.NiveldeExigencia, Rgalta);
    EXPECT_FALSE(d.incorporaralglosario);
}

// Options changed after the harness set them up are restored by a later iniciaclase. That same
// call empties the model registry, even though a model was just created in it.
TEST(Opciones, IniciaclaseRestableceLosValoresPorDefecto) {
    ModelHarness e;
    e.opciones().asoc_sin_nombre = false;
    e.unidad().opcionesEjecucion->Vaciar_Espacio = true;
    ModeloDeClases::Crear("R", 1, "M", nullptr);
    ModeloDeClases::iniciaclase();
    EXPECT_TRUE(e.opciones().asoc_sin_nombre);
    EXPECT_FALSE(e.unidad().opcionesEjecucion->Vaciar_Espacio);
    EXPECT_TRUE(e.unidad().colModelosCreados->empty());
}

} // namespace
} // namespace orvex::model
