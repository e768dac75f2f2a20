// The model commands that open dialogs: the compile dialog, the options, the model and class properties.
#include "addin/controller/orvex.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/detalles_clase.hpp"
#include "dialogs/model/detalles_enum.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "dialogs/model/propiedades_modelo.hpp"
#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "platform/com/wide.hpp"
#include "platform/toolkit/application.hpp"

#include <algorithm>
#include <memory>

namespace orvex::addin {

using messages::TMensaje;

// Opens the compile dialog for the package in the menu context; with no package id or no open
// repository nothing happens. bolexistente true means a recompile: the model already built from
// that package, if any, is named in the dialog.
void TOrvex::CompilarDialogo(bool bolexistente) {
    if (context_.intIdModeloMenu == 0 || !connections_.IobjRepositorio) return;
    ea::PackagePtr paquete = connections_.IobjRepositorio->GetPackageByID(context_.intIdModeloMenu);
    windows_.frmDialogoCompilar = std::make_unique<dialogs::TCompilar>(*this);
    dialogs::TCompilar& dialogo = *windows_.frmDialogoCompilar;
    // A parentless Paquete made only to build the package's path for the dialog; it is freed when
    // the method returns.
    std::unique_ptr<model::Paquete> temporal =
        model::Paquete::Crear(nullptr, paquete->Name(), paquete->PackageID());
    dialogo.Asignardetalles(temporal->ArmarRuta(false, connections_.IobjRepositorio.get()), paquete->Name(),
                            paquete->PackageID());
    // Cleared first, so a new compilation never leaves the previous model as the last compiled
    // one; it is set again only when recompiling a model that exists.
    context_.objUltimoModeloCompilado = nullptr;
    if (bolexistente) {
        context_.objUltimoModeloCompilado = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
        if (context_.objUltimoModeloCompilado)
            dialogo.AsignarNombreModelo(context_.objUltimoModeloCompilado->Nombre);
    }
    dialogo.ShowModal();
}

// Only an existing dialog that is still open is hidden and closed; the instance itself stays in
// windows_ until it is replaced or released.
void TOrvex::cerrarDialogoCompilar() {
    dialogs::TCompilar* dialogo = windows_.frmDialogoCompilar.get();
    if (!dialogo || !dialogo->IsOpen()) return;
    dialogo->Hide();
    dialogo->Close();
}

void TOrvex::opcionescompilacion() {
    windows_.frmopcionescompilacion = std::make_unique<dialogs::Topciones_Compilador>(*this);
    windows_.frmopcionescompilacion->ShowModal();
}

// Each pass builds a new dialog filled with the model's current values, so a refused name reopens
// it as the model still is.
void TOrvex::MostrarDetallesModelo() {
    for (;;) {
        model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(context_.intIdModeloMenu);
        if (!modelo) return;
        windows_.frmPropiedadesModelo = std::make_unique<dialogs::TPropiedadesModelo>(*this);
        dialogs::TPropiedadesModelo& dialogo = *windows_.frmPropiedadesModelo;
        dialogo.Asignardetalles(modelo->EstadoModelo, modelo->Nombre, modelo->PaqueteRaiz,
                                modelo->versioncompilacion, modelo->Validado);
        // Cancel frees the dialog and leaves the model untouched.
        if (dialogo.ShowModal() != toolkit::ModalResult::Ok) {
            windows_.frmPropiedadesModelo.reset();
            return;
        }
        const std::string nombre = dialogo.Nombre.Text();
        // A name is taken when another registered model, with a root package not at the menu's
        // package, has it ignoring case. For example, renaming Ventas to VENTAS passes, because
        // the model itself is skipped.
        bool tomado = false;
        if (unit_.colModelosCreados)
            for (const auto& otro : *unit_.colModelosCreados)
                if (otro.get() != modelo && otro->PaqueteRaiz &&
                    otro->PaqueteRaiz->IdNodo != context_.intIdModeloMenu &&
                    com::equalsNoCase(otro->Nombre, nombre))
                    tomado = true;
        if (tomado) {
            toolkit::ShowMessage(TMensaje::ModeloConEseNombreExiste(nombre));
            continue;
        }
        // The panel entry is looked up before the rename, because it is found by the old name.
        panel::ModeloPtr entrada;
        if (IobjComunicadorPanel)
            entrada = IobjComunicadorPanel->BuscarModelo(modelo->Nombre, context_.intIdModeloMenu);
        modelo->Nombre = nombre;
        if (entrada) entrada->Modificar(nombre, true);
        windows_.frmPropiedadesModelo.reset();
        return;
    }
}

// The class dialog is created before the lookup, so it replaces the previous instance even when
// the id turns out to be an enumeration of the model, or nothing; in the latter case no dialog
// opens.
void TOrvex::MostrarDetallesClase() {
    ea::IDualRepository* repo = connections_.IobjRepositorio.get();
    windows_.frmdetalles = std::make_unique<dialogs::TDetallesClase>(*this);
    dialogs::TDetallesClase& dialogo = *windows_.frmdetalles;
    model::Clase* clase = model::Clase::BuscarPorId(context_.intIdClaseMenu, context_.intIdModeloMenu);
    if (!clase) {
        model::Enumerador* enumerador =
            model::Enumerador::BuscarPorId(context_.intIdClaseMenu, context_.intIdModeloMenu);
        if (!enumerador) return;
        windows_.frmDetallesEnum = std::make_unique<dialogs::TDetallesEnum>(*this);
        dialogs::TDetallesEnum& dlgEnum = *windows_.frmDetallesEnum;
        dlgEnum.AsignarNombre(enumerador->Nombre);
        dlgEnum.AsignarEnumerador(true);
        if (enumerador->PaquetePadre)
            dlgEnum.AsignarUbicacion(enumerador->PaquetePadre->ArmarRuta(false, repo));
        for (const std::string& valor : enumerador->valores)
            dlgEnum.AgregarValor(valor);
        dlgEnum.ShowModal();
        return;
    }
    dialogo.AsignarCaracteristica(dialogs::TDetallesClase::kAbstracta, clase->EsAbstracta);
    dialogo.AsignarCaracteristica(dialogs::TDetallesClase::kAsociativa, clase->esasociativa());
    dialogo.AsignarNombre(clase->Nombre);
    if (clase->PaquetePadre) dialogo.AsignarUbicacion(clase->PaquetePadre->ArmarRuta(false, repo));
    std::vector<std::string> superclases;
    for (const model::Herencia* herencia : clase->Ancestros)
        if (herencia->ClasePadre) superclases.push_back(herencia->ClasePadre->Nombre);
    dialogo.AsignarSuperClases(superclases);
    std::vector<std::string> subclases;
    // BuscarHijos yields ids as text; each is parsed with std::stoi and looked up in the same
    // model, and ids with no class are skipped.
    for (const std::string& id : clase->BuscarHijos(context_.intIdModeloMenu)) {
        const model::Clase* hija = model::Clase::BuscarPorId(std::stoi(id), context_.intIdModeloMenu);
        if (hija) subclases.push_back(hija->Nombre);
    }
    dialogo.AsignarSubClases(subclases);
    // Attributes typed by an enumeration show the enumeration's name in place of a type.
    for (const auto& propiedad : clase->Propiedades) {
        if (propiedad->EsEnum && propiedad->Enum)
            dialogo.AgregarAtributoEnum(propiedad->Nombre, propiedad->Enum->Nombre);
        else
            dialogo.AgregarAtributo(propiedad->Nombre, propiedad->Tipo);
    }
    // An association class lists its own association too (it is not among its Conexiones), by the same row
    // rule, after the others.
    std::vector<const model::Asociacion*> relaciones(clase->Conexiones.begin(), clase->Conexiones.end());
    if (const auto* asociativa = dynamic_cast<const model::ClaseAsociativa*>(clase)) {
        const model::Asociacion* propia = asociativa->HerenciaAsociacion;
        // The find keeps the association from appearing twice, if Conexiones does hold it.
        if (propia != nullptr && std::find(relaciones.begin(), relaciones.end(), propia) == relaciones.end())
            relaciones.push_back(propia);
    }
    for (const model::Asociacion* asociacion : relaciones) {
        // Only associations for which tieneTerminos holds are listed, and both ends are
        // dereferenced right after.
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        const model::TerminoAsociacion& origen = *asociacion->Origen;
        const model::TerminoAsociacion& destino = *asociacion->Destino;
        // The row names the far end: when Buscaridclaseorigen matches the origin end's class
        // against this class, the destination end is shown, otherwise the origin end.
        const model::TerminoAsociacion& otro =
            model::Asociacion::Buscaridclaseorigen(origen.clase, clase) ? destino : origen;
        // An end with no class gives an empty name, but the row is still added with its
        // navigability.
        dialogo.AgregarRelacion(otro.clase ? otro.clase->Nombre : std::string(), otro.EsNavegable);
    }
    dialogo.ShowModal();
}

// Frees every dialog held in windows_; disconnect calls it before the communicator and the models
// go.
void TOrvex::liberarDialogos() {
    windows_.frmDialogoCompilar.reset();
    windows_.frmopcionescompilacion.reset();
    windows_.frmPropiedadesModelo.reset();
    windows_.frmdetalles.reset();
    windows_.frmDetallesEnum.reset();
    windows_.frmIniciarEjecucion.reset();
    windows_.frmOpcionesEjecucion.reset();
    windows_.frmOpcionesDocumentacion.reset();
    // The documentation validation window frees itself through its own close action.
    if (toolkit::Form* validacion = windows_.frmValidarDocumentacion.get()) {
        // The reference is cleared before Close, so it does not point at the window once the
        // window frees itself.
        windows_.frmValidarDocumentacion = toolkit::FormRef();
        validacion->Close();
    }
}

} // namespace orvex::addin
