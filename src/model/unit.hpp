#pragma once
// The class model's unit-wide state: the registry of compiled models, the three option records and the
// two fixed lists. One set per loaded add-in: the controller owns one and makes it current while it runs;
// a test makes a fresh one with ScopedUnidad. There is no process-wide default.
#include "model/options.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::model {

class ModeloDeClases;

struct UnidadModelo {
    // Null until iniciaclase; released by BorrarModelos.
    std::unique_ptr<std::vector<std::unique_ptr<ModeloDeClases>>> colModelosCreados;
    std::unique_ptr<Opciones_compilador> opcionesCompilacion;
    std::unique_ptr<Opciones_Ejecucion> opcionesEjecucion;
    std::unique_ptr<Opciones_Documentacion> OpcionesDocumentacion;
    std::vector<std::string> multiplicidadespermitidas;
    std::vector<std::string> TiposConocidos;
    // How the compiler lets the toolkit process pending input; toolkit::ProcessMessages by default.
    std::function<void()> procesarMensajes;

    UnidadModelo();
    ~UnidadModelo();

    // The compiler options in force: the unit's record, or the defaults before iniciaclase made one.
    const Opciones_compilador& opcionesCompilador() const;
};

// The current unit. Throws std::logic_error when none is installed: every user of the class model (the
// controller's entry points, a test, a benchmark) makes its own unit current with ScopedUnidad.
UnidadModelo& unidad();

// Makes u the current unit for the lifetime of this object, then restores the previous one.
class ScopedUnidad {
public:
    explicit ScopedUnidad(UnidadModelo& u);
    ~ScopedUnidad();
    ScopedUnidad(const ScopedUnidad&) = delete;
    ScopedUnidad& operator=(const ScopedUnidad&) = delete;

private:
    UnidadModelo* previous_;
};

} // namespace orvex::model
