#pragma once
// What the class model tests share: a fresh unit with default options, a fixture repository, a panel that
// records what it is told, and the messages a model forwards.
#include "interfaces/panel.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/host/repository_builder.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::model::prueba {

// One message as the model forwarded it to its callback.
struct Mensaje {
    std::int32_t tipo = 0;
    std::string texto;
    std::string ubicacion;
    std::int32_t numero = 0;
    std::int32_t idModelo = 0;
    std::int32_t origen = 0;
    std::string codigo;
};

// A panel model entry that writes every call into the shared log.
class ModeloPanelGrabador : public panel::IModelo {
public:
    explicit ModeloPanelGrabador(std::vector<std::string>& log) : log_(log) {}
    void AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) override {
        log_.push_back("AgregarPaquete(" + nombre + "," + std::to_string(idPaquete) + "," +
                       std::to_string(idPadre) + ")");
    }
    void AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase, std::int32_t idPaquete,
                      bool asociativa) override {
        log_.push_back("AgregarClase(" + nombre + "," + (abstracta ? "1" : "0") + "," +
                       std::to_string(idClase) + "," + std::to_string(idPaquete) + "," +
                       (asociativa ? "1" : "0") + ")");
    }
    void CambiarEstado(const std::string& estado) override {
        log_.push_back("CambiarEstado(" + estado + ")");
    }
    void Modificar(const std::string& nombre, bool flag) override {
        log_.push_back("Modificar(" + nombre + "," + (flag ? "1" : "0") + ")");
    }
    panel::EspacioPtr AgregarEspacio(const std::string&, std::int32_t, const std::string&, bool) override {
        return nullptr;
    }
    void EjecutarEspacio(const panel::EspacioPtr&) override {}
    panel::EspacioPtr espacioActivo() override { return nullptr; }
    panel::EspacioPtr BuscarEspacioPorNombre(const std::string&) override { return nullptr; }
    void EliminarEspacio(const panel::EspacioPtr&) override {}

private:
    std::vector<std::string>& log_;
};

// The panel's communicator: one model entry for every model it is asked about.
class PanelGrabador : public panel::IobjetoEventos {
public:
    void nuevomensaje(std::int32_t, const std::string&, const std::string&, std::int32_t, std::int32_t,
                      std::int32_t, const std::string&) override {}
    void CrearModelo(const std::string&, const std::string&, const std::string&, std::int32_t) override {}
    panel::ModeloPtr BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) override {
        log.push_back("BuscarModelo(" + nombreModelo + "," + std::to_string(idPaqueteRaiz) + ")");
        return std::make_shared<ModeloPanelGrabador>(log);
    }
    void borrarMensajes() override {}
    void borrarmodelos() override {}
    void eliminarModelo(std::int32_t) override {}

    std::vector<std::string> log;
};

class ModelHarness {
public:
    ModelHarness() : scope_(unidad_) {
        ModeloDeClases::iniciaclase();
        unidad_.procesarMensajes = [this] {
            ++llamadasProcesar;
            if (alProcesar) alProcesar();
        };
    }

    host::RepositoryBuilder b;
    std::shared_ptr<PanelGrabador> panel = std::make_shared<PanelGrabador>();
    std::vector<Mensaje> mensajes;
    int llamadasProcesar = 0;
    std::function<void()> alProcesar;

    UnidadModelo& unidad() { return unidad_; }
    Opciones_compilador& opciones() { return *unidad_.opcionesCompilacion; }

    // The model of the package raiz (created on first use), with its messages recorded.
    ModeloDeClases* modelo(std::int32_t raiz, const std::string& nombre = "M") {
        auto paquete = b.repository()->GetPackageByID(raiz);
        auto m = ModeloDeClases::Crear(paquete->Name(), raiz, nombre, b.repository());
        m->mensajelevantado = [this](std::int32_t tipo, const std::string& texto,
                                     const std::string& ubicacion, std::int32_t numero, std::int32_t idModelo,
                                     std::int32_t origen, const std::string& codigo) {
            mensajes.push_back({tipo, texto, ubicacion, numero, idModelo, origen, codigo});
        };
        return m;
    }

    ModeloDeClases* compilar(std::int32_t raiz, const std::string& nombre = "M") {
        auto m = modelo(raiz, nombre);
        m->Compilar(panel);
        return m;
    }

    // The codes forwarded, in order, without the frame of every compilation (CM0001, CM0002, separator).
    std::vector<std::string> codigos() const {
        std::vector<std::string> r;
        for (const auto& m : mensajes)
            if (m.codigo != "CM0001" && m.codigo != "CM0002" && !(m.codigo.empty() && m.texto.empty()))
                r.push_back(m.codigo);
        return r;
    }
    // The forwarded messages with that code.
    std::vector<Mensaje> con(const std::string& codigo) const {
        std::vector<Mensaje> r;
        for (const auto& m : mensajes)
            if (m.codigo == codigo) r.push_back(m);
        return r;
    }

private:
    UnidadModelo unidad_;
    ScopedUnidad scope_;
};

} // namespace orvex::model::prueba
