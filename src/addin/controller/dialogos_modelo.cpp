// The model commands that open dialogs: the compile dialog, the options, the model and class properties.
#include <memory>

#include "addin/controller/orvex.hpp"
#include "addin/messages/tmensaje.hpp"
#include "dialogs/model/compilar.hpp"
#include "dialogs/model/opciones_compilador.hpp"
#include "dialogs/model/propiedades_modelo.hpp"
#include "model/modelo.hpp"
#include "platform/com/wide.hpp"
#include "platform/toolkit/application.hpp"

namespace orvex::addin {

void TOrvex::CompilarDialogo(bool bolexistente) {
    EstadoGlobal& g = global_;
    if (g.intIdModeloMenu == 0 || !g.IobjRepositorio)
        return;
    ea::PackagePtr paquete = g.IobjRepositorio->GetPackageByID(g.intIdModeloMenu);
    g.frmDialogoCompilar = std::make_unique<dialogs::TCompilar>(*this);
    dialogs::TCompilar& dialogo = *g.frmDialogoCompilar;
    std::unique_ptr<model::Paquete> temporal = model::Paquete::Crear(nullptr, paquete->Name(), paquete->PackageID());
    dialogo.Asignardetalles(temporal->ArmarRuta(false, g.IobjRepositorio.get()), paquete->Name(),
                            paquete->PackageID());
    g.objUltimoModeloCompilado = nullptr;
    if (bolexistente) {
        g.objUltimoModeloCompilado = model::ModeloDeClases::BuscarporRaiz(g.intIdModeloMenu);
        if (g.objUltimoModeloCompilado)
            dialogo.AsignarNombreModelo(g.objUltimoModeloCompilado->Nombre);
    }
    dialogo.ShowModal();
}

void TOrvex::cerrarDialogoCompilar() {
    dialogs::TCompilar* dialogo = global_.frmDialogoCompilar.get();
    if (!dialogo || !dialogo->IsOpen())
        return;
    dialogo->Hide();
    dialogo->Close();
}

void TOrvex::opcionescompilacion() {
    EstadoGlobal& g = global_;
    g.frmopcionescompilacion = std::make_unique<dialogs::Topciones_Compilador>(*this);
    g.frmopcionescompilacion->ShowModal();
}

void TOrvex::MostrarDetallesModelo() {
    EstadoGlobal& g = global_;
    for (;;) {
        model::ModeloDeClases* modelo = model::ModeloDeClases::BuscarporRaiz(g.intIdModeloMenu);
        if (!modelo)
            return;
        g.frmPropiedadesModelo = std::make_unique<dialogs::TPropiedadesModelo>(*this);
        dialogs::TPropiedadesModelo& dialogo = *g.frmPropiedadesModelo;
        dialogo.Asignardetalles(modelo->EstadoModelo, modelo->Nombre, modelo->PaqueteRaiz, modelo->versioncompilacion,
                                modelo->Validado);
        if (dialogo.ShowModal() != toolkit::ModalResult::Ok) {
            g.frmPropiedadesModelo.reset();
            return;
        }
        const std::string nombre = dialogo.Nombre.Text();
        bool tomado = false;
        if (g.unidad.colModelosCreados)
            for (const auto& otro : *g.unidad.colModelosCreados)
                if (otro.get() != modelo && otro->PaqueteRaiz && otro->PaqueteRaiz->IdNodo != g.intIdModeloMenu &&
                    com::equalsNoCase(otro->Nombre, nombre))
                    tomado = true;
        if (tomado) {
            toolkit::ShowMessage(TMensaje::ModeloConEseNombreExiste(nombre));
            continue;
        }
        panel::ModeloPtr entrada;
        if (IobjComunicadorPanel)
            entrada = IobjComunicadorPanel->BuscarModelo(modelo->Nombre, g.intIdModeloMenu);
        modelo->Nombre = nombre;
        if (entrada)
            entrada->Modificar(nombre, true);
        g.frmPropiedadesModelo.reset();
        return;
    }
}

void TOrvex::liberarDialogos() {
    EstadoGlobal& g = global_;
    g.frmDialogoCompilar.reset();
    g.frmopcionescompilacion.reset();
    g.frmPropiedadesModelo.reset();
    g.frmIniciarEjecucion.reset();
    g.frmOpcionesEjecucion.reset();
    g.frmOpcionesDocumentacion.reset();
    // The documentation validation window frees itself through its own close action.
    if (toolkit::Form* validacion = g.frmValidarDocumentacion.get()) {
        g.frmValidarDocumentacion = toolkit::FormRef();
        validacion->Close();
    }
}

} // namespace orvex::addin
