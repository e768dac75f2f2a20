// `orvex codes`: every diagnostic and execution code, read from the compiler's catalogue table and the
// table of execution codes, with its severity, the compiler option that can turn it off, and its text with
// the names it fills in shown as placeholders.
#include "cli.hpp"
#include "messages/tmensaje.hpp"
#include "model/diagnostic_catalogue.hpp"
#include "space/codigos_ejecucion.hpp"

#include <ostream>

namespace orvex::app {

namespace {

using model::Diagnostico;

// Maps a message type to the severity word shown in the table. Only `EsError` and `EsAviso` get
// their own words; every other type is reported as "info".
std::string severityOf(model::Tipomensaje tipo) {
    switch (tipo) {
    case model::EsError:
        return "error";
    case model::EsAviso:
        return "warning";
    default:
        return "info";
    }
}

// Gives the name of the compiler option that turns a diagnostic off. `Ninguna` yields an empty
// string, and `printCodes` reads that as "no option": the markdown cell stays empty and the text
// form leaves out the "(off with ...)" note.
std::string optionOf(model::OpcionFiltro opcion) {
    switch (opcion) {
    case model::OpcionFiltro::asoc_sin_nombre:
        return "asoc_sin_nombre";
    case model::OpcionFiltro::elementos_Desconocidos:
        return "elementos_Desconocidos";
    case model::OpcionFiltro::estereotipos_Desconocidos:
        return "estereotipos_Desconocidos";
    case model::OpcionFiltro::multi_faltante:
        return "multi_faltante";
    case model::OpcionFiltro::relaciones_Desconocidas:
        return "relaciones_Desconocidas";
    case model::OpcionFiltro::Navegabilidad_Faltante:
        return "Navegabilidad_Faltante";
    case model::OpcionFiltro::Ninguna:
        break;
    }
    // Reached for `Ninguna`, and for any value outside the listed enumerators.
    return "";
}

// The catalogue's text of a diagnostic, with placeholders for the names it names.
std::string templateOf(Diagnostico d) {
    namespace g = model::diag;
    const std::string C1 = "CLASE1", C2 = "CLASE2";
    // Stays null for codes that have no builder in the switch, so the function then returns an
    // empty text.
    std::unique_ptr<model::TError> e;
    switch (d) {
    case Diagnostico::CM0001:
        // Each builder gets upper-case placeholder names and zero or null for its other arguments.
        // Only the `Mensaje` text of the built object is kept.
        e = g::inicioCompilacion("MODELO", nullptr);
        break;
    case Diagnostico::CM0002:
        e = g::finCompilacion("MODELO", 0, 0, nullptr);
        break;
    case Diagnostico::CM0003:
        e = g::sinTipo("ATRIBUTO", nullptr);
        break;
    case Diagnostico::CM0004:
        e = g::tipoBasicoDesconocido("ATRIBUTO", "TIPO", nullptr);
        break;
    case Diagnostico::CM0005:
        e = g::enumeradorSinNombre("CLASE", "ENUMERACION", nullptr);
        break;
    case Diagnostico::CM0006:
        e = g::terminoErroneo("LITERAL", nullptr);
        break;
    case Diagnostico::CM0007:
        e = g::enumeradorAsociativo("ENUMERACION", nullptr);
        break;
    case Diagnostico::CM0008:
        e = g::enumeradorAbstracto("ENUMERACION", nullptr);
        break;
    case Diagnostico::CM0009:
        e = g::rolExistente("CLASE", "ROL", nullptr);
        break;
    case Diagnostico::CM0010:
        e = g::multiplicidadFaltante("ASOCIACION", C1, C2, "ROL", "CLASE", "MULTIPLICIDAD", nullptr);
        break;
    case Diagnostico::CM0011:
        e = g::multiplicidadIncorrecta("ASOCIACION", C1, C2, "CLASE", nullptr);
        break;
    case Diagnostico::CM0012:
        e = g::sinNavegabilidad(C1, C2, nullptr);
        break;
    case Diagnostico::CM0013:
        e = g::rolIgual("ASOCIACION", "CLASE", "ROL", nullptr);
        break;
    case Diagnostico::CM0014:
        e = g::rolFaltante("CLASE", C1, C2, nullptr);
        break;
    case Diagnostico::CM0015:
        e = g::relacionSinNombre(C1, C2, nullptr);
        break;
    case Diagnostico::CM0016:
        e = g::claseNombreRepetido("CLASE", 0);
        break;
    case Diagnostico::CM0017:
        e = g::estereotipoDesconocido("ESTEREOTIPO", "ELEMENTO", nullptr);
        break;
    case Diagnostico::CM0018:
        e = g::elementoDesconocido("ELEMENTO", nullptr);
        break;
    case Diagnostico::CM0019:
        e = g::herenciaCiclica({C1, C2}, nullptr);
        break;
    case Diagnostico::CM0020:
        e = g::relacionDesconocida(C1, C2, nullptr);
        break;
    case Diagnostico::CM0021Asociacion:
        // This code's text comes straight from `TMensaje` as a string, not from a built `TError`,
        // so it returns at once instead of breaking out.
        return messages::TMensaje::RelacionDesconocida("RELACION", C1, C2);
    case Diagnostico::CM0022:
        e = g::compilacionAbortada("MODELO");
        break;
    case Diagnostico::CM0024:
        e = g::claseSinNombre(nullptr);
        break;
    // Neither of these has a text of its own, so both fall through to the empty result.
    case Diagnostico::CM0021Herencia:
    case Diagnostico::Separador:
        break;
    }
    return e ? e->Mensaje : std::string();
}

// Describes the event that an execution code reports. Kinds not listed give an empty description.
std::string executionKind(model::tipotextomensaje kind) {
    switch (kind) {
    case model::Inicio_Ejecucion:
        return "an execution starts";
    case model::Fin_Ejecucion:
        return "an execution ends";
    case model::creacion_Objeto:
        return "an object is created";
    case model::Eliminacion_objeto:
        return "an object is deleted";
    case model::Creacion_enlace:
        return "a link is created";
    case model::Eliminacion_enlace:
        return "a link is deleted";
    case model::creacion_objeto_asociativo:
        return "an association-class object is created";
    case model::Eliminacion_objeto_asociativo:
        return "an association-class object is deleted";
    case model::modificacion_atributo:
        return "an attribute's value changes";
    default:
        return "";
    }
}

// Escapes each '|' with a backslash so a text cannot split a markdown table column. For example,
// "a|b" becomes "a\|b".
std::string cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// Builds one row per catalogue entry, in catalogue order, followed by one row per execution code.
// Execution rows get the severity "step" and no option.
std::vector<CodeRow> codeTable() {
    std::vector<CodeRow> rows;
    for (const auto& entry : model::kCatalogoDiagnosticos) {
        if (entry.codigo.empty()) continue; // the separator line, and a form rebuilt under another code
        // The association form of CM0021 is listed under `kCodigoRelacionFueraDelModelo` instead
        // of its own catalogue code.
        const bool outside = entry.diagnostico == Diagnostico::CM0021Asociacion;
        rows.push_back({std::string(outside ? model::kCodigoRelacionFueraDelModelo : entry.codigo),
                        severityOf(entry.tipo), optionOf(entry.opcion), templateOf(entry.diagnostico)});
    }
    // Execution codes have no compiler option that turns them off, so their option column is
    // empty.
    for (const auto& c : space::kCodigosEjecucion)
        rows.push_back({c.codigo, "step", "", executionKind(c.tipomensaje)});
    return rows;
}

// Writes the table either as a markdown table or as plain text. Both paths end with `kExitOk`.
int printCodes(bool markdown, std::ostream& out) {
    const auto rows = codeTable();
    if (markdown) {
        out << "| code | severity | turned off by | text |\n|---|---|---|---|\n";
        for (const auto& r : rows)
            out << "| " << r.code << " | " << r.severity << " | "
                << (r.option.empty() ? "" : "`" + r.option + "`") << " | " << cell(r.text) << " |\n";
        return kExitOk;
    }
    // Plain form: the code and severity go on one line, and the text is indented four spaces on
    // the next. Texts are not escaped here.
    for (const auto& r : rows) {
        out << r.code << "  " << r.severity;
        // An entry whose option is `multi_faltante` gets "(off with multi_faltante=false)" after
        // its severity.
        if (!r.option.empty()) out << " (off with " << r.option << "=false)";
        out << "\n    " << r.text << "\n";
    }
    return kExitOk;
}

} // namespace orvex::app
