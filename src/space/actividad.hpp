#pragma once
// Activities of undoable actions on an object space. An action applies its change when it is recorded;
// the activity is verified, undone from the newest root action, aborted, or committed into the running
// session, which reports every action on the model's message list.
#include "model/diagnostic.hpp"
#include "space/bloques.hpp"
#include "space/espacio_objetos.hpp"
#include "space/lista_corta.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::space {

enum TestadoActividad : std::int32_t { ActividadAbierta = 0, ActividadActualizable = 1 };
enum TestadoAccion : std::uint8_t { AccionCreada = 0, acccionNoActualizable = 1, accionActualizable = 2 };

struct AvisoPaso;
class TCreacionObjeto;
class TcreacionEnlace;
class TeliminarObjeto;
class TeliminacionEnlace;
class TinstanciacionClaseAsociativa;
class TeliminacionInstanciaAsociativa;
class TModificacionPropiedad;

class Tactividad {
public:
    static std::unique_ptr<Tactividad> crear(EspacioObjetos* Espacio);
    ~Tactividad();
    Tactividad(const Tactividad&) = delete;
    Tactividad& operator=(const Tactividad&) = delete;

    // Recording. The parent is none for a root action; the engine passes the cause for consequences.
    TCreacionObjeto* AgregarCreacionObjeto(model::Clase* LAClase, TAccion* PAdre = nullptr);
    TcreacionEnlace* AgregarCreacionEnlace(TObjeto* Origen, const std::string& rolorigen, TObjeto* Destino,
                                           const std::string& roldestino, model::Asociacion* LaAsociacion,
                                           TAccion* Padre = nullptr);
    TeliminarObjeto* AgregarEliminacionObjeto(TObjeto* Objeto, TAccion* Padre = nullptr);
    TeliminacionEnlace* AgregarEliminacionEnlace(TinstanciaRelacion* Enlace, TAccion* Padre = nullptr);
    TinstanciacionClaseAsociativa*
    AgregarCreacionObjetoAsociativo(model::ClaseAsociativa* LaClase, TObjeto* Origen,
                                    const std::string& RolOrigen, TObjeto* Destino,
                                    const std::string& RolDestino, TAccion* PAdre = nullptr);
    TeliminacionInstanciaAsociativa* AgregarEliminacionObjetoAsociativo(TObjeto* Objeto,
                                                                        TAccion* PAdre = nullptr);
    // A Propiedad of none changes the object's name.
    TModificacionPropiedad* AgregarModificacionPropiedad(TObjeto* Objeto, TInstanciaPropiedad* Propiedad,
                                                         const std::string& Valor, TAccion* PAdre = nullptr);

    // Sets Estado and answers whether the activity can be committed.
    bool Verificar();
    // Reports every action in order and hands it to the running session, which keeps it from then on
    // (acciones is left empty). Refused with a modal message unless the last Verificar succeeded.
    void Actualizar();
    void DeshacerUltimaAccion();
    void Abortar();
    // Frees every action still held and forgets the space. Idempotent; the destructor runs it.
    void destruir();

    std::vector<std::unique_ptr<TAccion>> acciones;
    EspacioObjetos* EjecutadaEn = nullptr;
    TAccion* Actual = nullptr;
    TAccion* Ultima = nullptr;
    TestadoActividad Estado = ActividadAbierta;

private:
    Tactividad() = default;
    void marcarRaiz(TAccion* accion);
    std::size_t reservar();
    template <class T> T* colocar(std::size_t posicion, std::unique_ptr<T> accion);
    template <class T> T* anexar(std::unique_ptr<T> accion);
    // A deletion in its reserved place, without its consequences yet.
    TAccion* eliminacionSinConsecuencias(TObjeto* objeto, TAccion* causa, bool asociativa);
    // Records the consequences of a deletion and of every deletion they cause, then deletes the objects.
    // An explicit stack rather than recursion, so that a long composition chain cannot exhaust the stack.
    void registrarConsecuencias(TAccion* eliminacion, TObjeto* objeto, bool asociativa);
};

// Actions are recorded by the hundred thousand in a long execution: each is kept in a block of its size
// (see bloques.hpp) and its fields are laid out to leave no room unused.
class TAccion : public EnBloques {
public:
    virtual ~TAccion();
    TAccion(const TAccion&) = delete;
    TAccion& operator=(const TAccion&) = delete;

    // Undoes the consequences and this action, each in its own order (see propioAntesQueHijos).
    virtual void Deshacer() { deshacerArbol(true); }
    virtual void Actualizar() = 0;
    virtual void Ejecutar() = 0;

    // Undoes the consequences, each with its own consequences, in Consecuencias order.
    void DeshacerHijos();
    // A value change answers whether the new value is well formed (always for a name); any other action
    // answers whether every affected object is consistent (all are re-evaluated).
    bool Verificar();
    // The same within a verification pass (see nuevaPasada): an object's verdict does not change while an
    // activity is verified, so each is evaluated once per pass however many actions touch it, and kept on
    // the object with the pass's number.
    bool Verificar(std::uint32_t pasada);
    // A number for a new verification pass, never 0 (the number of no pass).
    static std::uint32_t nuevaPasada();
    bool estaobjetoAfectado(const TObjeto* Objeto) const;
    void destruir() {}

    // The small fields together at the end, so that an action carries no padding.
    Tactividad* Actividad = nullptr;
    ListaEscasa<TAccion> Consecuencias; // not owned; the activity's list (or the session's) owns them
    TAccion* Causa = nullptr;
    ListaCorta<TObjeto> ObjetosAfectados;
    std::int32_t idDiagramaFoto = 0; // the snapshot diagram taken right after this action, if any
    TestadoAccion Estado = AccionCreada;
    bool esdeshacible = false;

protected:
    // Crear: stores the activity and the cause and appends itself to the cause's consequences.
    TAccion(Tactividad* actividad, TAccion* causa);
    // This action's own undo, without its consequences.
    virtual void deshacerPropio() = 0;
    // A value change is verified by its value alone.
    virtual const TModificacionPropiedad* comoModificacion() const { return nullptr; }
    // Whether the own undo runs before the consequences' (a value change) or after them (the rest).
    virtual bool propioAntesQueHijos() const { return false; }
    // Undoes the tree under this action (itself included when incluirPropio) without recursion.
    void deshacerArbol(bool incluirPropio);
    void afectar(TObjeto* objeto);
    // Reports the step on the space's model (which keeps it compactly; the text is made when read).
    void informar(const AvisoPaso& aviso) const;
};

class TCreacionObjeto : public TAccion {
public:
    TCreacionObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto);
    void Actualizar() override;
    void Ejecutar() override {}

    // The name the object was given when it was created (its class's name and its number).
    std::string nombreOriginal() const;

    TObjeto* ObjetoCreado = nullptr;

protected:
    void deshacerPropio() override;

private:
    const model::Clase* claseCreada_ = nullptr;
    std::int32_t numeroCreado_ = 0;
};

class TcreacionEnlace : public TAccion {
public:
    TcreacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace);
    void Actualizar() override;
    void Ejecutar() override {}

    TinstanciaRelacion* EnLace = nullptr;

protected:
    void deshacerPropio() override;
};

class TeliminarObjeto : public TAccion {
public:
    // The consequences (links, composition parts) and the deletion itself are applied by the activity
    // right after construction.
    TeliminarObjeto(Tactividad* actividad, TAccion* causa, TObjeto* objeto);
    void Actualizar() override;
    void Ejecutar() override {}

    TObjeto* ObjetoEliminado = nullptr;

protected:
    void deshacerPropio() override;
};

class TeliminacionEnlace : public TAccion {
public:
    TeliminacionEnlace(Tactividad* actividad, TAccion* causa, TinstanciaRelacion* enlace);
    void Actualizar() override;
    void Ejecutar() override {}

    TinstanciaRelacion* Enlace = nullptr;

protected:
    void deshacerPropio() override;
};

class TinstanciacionClaseAsociativa : public TAccion {
public:
    TinstanciacionClaseAsociativa(Tactividad* actividad, TAccion* causa, TObjeto* objeto, TObjeto* origen,
                                  TObjeto* destino);
    void Actualizar() override;
    void Ejecutar() override {}

    TObjeto* Objeto = nullptr;
    TObjeto* Origen = nullptr;
    TObjeto* Destino = nullptr;

protected:
    void deshacerPropio() override;
};

class TeliminacionInstanciaAsociativa : public TAccion {
public:
    TeliminacionInstanciaAsociativa(Tactividad* actividad, TAccion* causa, TObjeto* objeto);
    void Actualizar() override;
    void Ejecutar() override {}

    TObjeto* Objeto = nullptr;

protected:
    void deshacerPropio() override;
};

class TModificacionPropiedad : public TAccion {
public:
    TModificacionPropiedad(Tactividad* actividad, TAccion* causa, TObjeto* objeto,
                           TInstanciaPropiedad* propiedad, const std::string& valor);
    void Actualizar() override;
    void Ejecutar() override {}

    std::string ValorOriginal;
    std::string ValorModificado;
    TObjeto* Objeto = nullptr;
    TInstanciaPropiedad* Propiedad = nullptr;

protected:
    void deshacerPropio() override;
    bool propioAntesQueHijos() const override { return true; }
    const TModificacionPropiedad* comoModificacion() const override { return this; }
};

} // namespace orvex::space
