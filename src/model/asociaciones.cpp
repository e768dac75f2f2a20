// Associations with their ends and checks, generalizations, and the conversion of a class into an
// association class.
#include "model/diagnostic_catalogue.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"

#include <algorithm>

namespace orvex::model {

namespace {

struct Constructor {
    Asociacion& registro;
    bool adjuntar = true;

    void agregar(std::unique_ptr<TError> e) {
        registro.errores.push_back(e.get());
        registro.erroresPendientes.push_back(std::move(e));
    }
};

std::unique_ptr<Asociacion> crearEn(const ModeloDeClases& m, const AssociationData& d) {
    auto r = std::make_unique<Asociacion>();
    Constructor k{*r};
    Clase* co = m.buscarClase(d.sourceClassId);
    Clase* cd = m.buscarClase(d.targetClassId);
    Enumerador* eo = co ? nullptr : m.buscarEnumerador(d.sourceClassId);
    Enumerador* ed = cd ? nullptr : m.buscarEnumerador(d.targetClassId);

    // 1. Met before.
    if (m.buscarAsociacion(d.connectorId)) {
        r->Id_Conector = -1;
        return r;
    }
    // 2-3. One end is an enumeration: an attribute of the class at the other end. With no class there (two
    // enumerations, or an enumeration and an element outside the model) the relation is outside the model.
    if (eo || ed) {
        Clase* clase = eo ? cd : co;
        Enumerador* en = eo ? eo : ed;
        const std::string& rol = eo ? d.sourceRole : d.targetRole;
        if (!clase) {
            r->Id_Conector = -2;
            return r;
        }
        if (rol.empty())
            k.agregar(diag::enumeradorSinNombre(clase->Nombre, en->Nombre, clase));
        else
            clase->AgregarEnum(en, rol);
        r->Id_Conector = -1;
        return r;
    }
    // 4. An end outside the model.
    if (!co || !cd) {
        r->Id_Conector = -2;
        return r;
    }
    r->Id_Conector = d.connectorId;
    const auto& op = unidad().opcionesCompilador();

    // 5. A role already used from the class.
    if (co->estaRolAsociado(d.targetRole) != 0) k.agregar(diag::rolExistente(co->Nombre, d.targetRole, co));
    if (cd->estaRolAsociado(d.sourceRole) != 0) k.agregar(diag::rolExistente(cd->Nombre, d.sourceRole, cd));

    // 6-8. Ends and multiplicities.
    auto termino = [&](Clase* clase, const std::string& rol, bool navegable, bool agregacion,
                       bool composicion, const std::string& multiplicidad) {
        std::string texto = multiplicidad;
        if (texto.empty()) {
            k.agregar(diag::multiplicidadFaltante(d.name, co->Nombre, cd->Nombre, rol, clase->Nombre,
                                                  op.multi_pre, clase));
            texto = op.multi_pre;
        }
        auto t = TerminoAsociacion::crear(clase, rol, navegable, agregacion, composicion, texto);
        if (!t->Multi) {
            k.agregar(diag::multiplicidadIncorrecta(d.name, co->Nombre, cd->Nombre, clase->Nombre,
                                                    clase->PaquetePadre));
            k.adjuntar = false;
        }
        return t;
    };
    auto origen = termino(co, d.sourceRole, d.sourceNavigable, d.sourceAggregation, d.sourceComposition,
                          d.sourceMultiplicity);
    auto destino = termino(cd, d.targetRole, d.targetNavigable, d.targetAggregation, d.targetComposition,
                           d.targetMultiplicity);
    // 9.
    r->Origen = std::move(origen);
    r->Destino = std::move(destino);

    // 10. No direction: taken as bidirectional.
    if (!r->Origen->EsNavegable && !r->Destino->EsNavegable) {
        if (op.Navegabilidad_Faltante)
            k.agregar(diag::sinNavegabilidad(co->Nombre, cd->Nombre, co->PaquetePadre));
        r->Origen->EsNavegable = true;
        r->Destino->EsNavegable = true;
    }
    // 11. Self-association with one role name twice.
    if (co == cd && d.sourceRole == d.targetRole) {
        k.agregar(diag::rolIgual(d.name, co->Nombre, d.sourceRole, co));
        k.adjuntar = false;
    }
    // 12. Navigable ends need a role.
    if (r->Origen->EsNavegable && d.sourceRole.empty()) {
        k.agregar(diag::rolFaltante(co->Nombre, co->Nombre, cd->Nombre, co->PaquetePadre));
        k.adjuntar = false;
    }
    if (r->Destino->EsNavegable && d.targetRole.empty()) {
        k.agregar(diag::rolFaltante(cd->Nombre, co->Nombre, cd->Nombre, cd->PaquetePadre));
        k.adjuntar = false;
    }
    // 13.
    if (d.name.empty()) k.agregar(diag::relacionSinNombre(co->Nombre, cd->Nombre, co->PaquetePadre));
    // 14.
    r->miclaseAsociativa.clear();
    // 15.
    if (k.adjuntar) {
        r->Nombre = d.name;
        co->Conexiones.push_back(r.get());
        cd->Conexiones.push_back(r.get());
    }
    return r;
}

} // namespace

std::unique_ptr<Asociacion> Asociacion::crear(const AssociationData& datos, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    if (!m) {
        auto r = std::make_unique<Asociacion>();
        r->Id_Conector = -2;
        return r;
    }
    return crearEn(*m, datos);
}

Asociacion* Paquete::AgregarAsociacion(const AssociationData& d) {
    if (!Modelo) return nullptr;
    auto& m = *Modelo;
    auto r = crearEn(m, d);
    if (r->Id_Conector == -2) {
        m.levantarMensaje(diag::relacionFueraAsociacion(d.name, this), this, d.sourceClassId,
                          d.targetClassId);
        return nullptr;
    }
    if (r->Id_Conector == -1) {
        m.reportarErrores(r->errores, r->erroresPendientes, this);
        return nullptr;
    }
    Asociacion* registro = r.get();
    Asociaciones.push_back(registro);
    m.Asociaciones.push_back(std::move(r));
    m.reportarErrores(registro->errores, registro->erroresPendientes, this);
    return registro;
}

// ---- Generalizations
// ---------------------------------------------------------------------------------------

std::unique_ptr<Herencia> Herencia::Crear(std::int32_t IdConector, Clase* ClaseHijo, Clase* ClasePAdre) {
    if (!ClaseHijo || !ClasePAdre || !ClaseHijo->PaquetePadre || !ClaseHijo->PaquetePadre->Modelo)
        return nullptr;
    auto& m = *ClaseHijo->PaquetePadre->Modelo;
    if (m.buscarHerencia(IdConector)) return nullptr;
    auto h = std::make_unique<Herencia>();
    h->Id_Conector = IdConector;
    h->ClaseHijo = ClaseHijo;
    h->ClasePadre = ClasePAdre;
    h->cambioClase = false;
    if (ClasePAdre->esasociativa() && !ClaseHijo->creadacomoAsociativa) {
        // The association of the parent's own association class, or, for a parent that is associative
        // only through its ancestors, that of its nearest bound ancestor.
        if (Asociacion* a = ClasePAdre->asociacionHeredada()) {
            const bool autoHerencia = ClasePAdre == ClaseHijo;
            auto nueva = ClaseHijo->PaquetePadre->AgregarClaseAsociativa(ClaseHijo, a);
            m.reemplazarClase(ClaseHijo, nueva); // frees ClaseHijo
            h->ClaseHijo = nueva;
            if (autoHerencia) h->ClasePadre = nueva;
            h->cambioClase = true;
            nueva->Ancestros.push_back(h.get());
            return h;
        }
    }
    ClaseHijo->Ancestros.push_back(h.get());
    return h;
}

// ---- Conversion
// ----------------------------------------------------------------------------------------------

namespace {
// Puts nuevo in viejo's place in a list to which nuevo was appended last; the appended entry goes away.
// Entries are compared as Clase pointers: viejo need not be of the list's type.
template <class T> void ocuparLugar(std::vector<T*>& lista, const Clase* viejo, T* nuevo) {
    auto esViejo = [viejo](T* p) { return static_cast<const Clase*>(p) == viejo; };
    if (std::find_if(lista.begin(), lista.end(), esViejo) == lista.end()) return;
    if (lista.back() == nuevo) lista.pop_back();
    auto pos = std::find_if(lista.begin(), lista.end(), esViejo);
    if (pos != lista.end()) *pos = nuevo;
}
} // namespace

void ModeloDeClases::ponerAlDiaReferencias() {
    auto& r = referencias_;
    if (Asociaciones.size() < r.asociaciones || herencias.size() < r.herenciasVistas ||
        errores.diagnosticos().size() < r.erroresVistos)
        r = ReferenciasAClase{};
    for (; r.asociaciones < Asociaciones.size(); ++r.asociaciones) {
        auto& a = *Asociaciones[r.asociaciones];
        if (a.Origen && a.Origen->clase) r.terminos[a.Origen->clase].push_back(a.Origen.get());
        if (a.Destino && a.Destino->clase) r.terminos[a.Destino->clase].push_back(a.Destino.get());
    }
    for (; r.herenciasVistas < herencias.size(); ++r.herenciasVistas) {
        auto* h = herencias[r.herenciasVistas].get();
        if (h->ClaseHijo) r.herencias[h->ClaseHijo].push_back(h);
        if (h->ClasePadre && h->ClasePadre != h->ClaseHijo) r.herencias[h->ClasePadre].push_back(h);
    }
    // Execution steps are reported at a space's root package, never at a class.
    const auto& diagnosticos = errores.diagnosticos();
    for (; r.erroresVistos < diagnosticos.size(); ++r.erroresVistos)
        if (auto* e = diagnosticos[r.erroresVistos].get(); e->ubicacion) r.errores[e->ubicacion].push_back(e);
}

void ModeloDeClases::reemplazarClase(Clase* clase, ClaseAsociativa* claseAsociativa) {
    if (!clase || !claseAsociativa || clase == claseAsociativa) return;
    if (auto paquete = clase->PaquetePadre) {
        ocuparLugar<Clase>(paquete->Clases, clase, claseAsociativa);
        ocuparLugar<ClaseAsociativa>(paquete->ClasesAsociativas, clase, claseAsociativa);
    }
    // Association ends, generalizations and diagnostics that refer to the class. (A class that is in an
    // association's miclaseAsociativa is bound already and never replaced.)
    ponerAlDiaReferencias();
    auto mover = [&](auto& mapa, auto&& cambiar) {
        auto it = mapa.find(clase);
        if (it == mapa.end()) return;
        auto lista = std::move(it->second);
        mapa.erase(it);
        for (auto* x : lista)
            cambiar(x);
        auto& destino = mapa[claseAsociativa];
        destino.insert(destino.end(), lista.begin(), lista.end());
    };
    mover(referencias_.terminos, [&](TerminoAsociacion* t) {
        if (t->clase == clase) t->clase = claseAsociativa;
    });
    mover(referencias_.herencias, [&](Herencia* h) {
        if (h->ClaseHijo == clase) h->ClaseHijo = claseAsociativa;
        if (h->ClasePadre == clase) h->ClasePadre = claseAsociativa;
    });
    mover(referencias_.errores, [&](TError* e) {
        if (e->ubicacion == clase) e->ubicacion = claseAsociativa;
    });

    // The model's list: the new record takes the old one's slot; the old record is freed.
    std::size_t posVieja = Clases.size(), posNueva = Clases.size();
    for (std::size_t i = Clases.size(); i-- > 0;) {
        if (Clases[i].get() == claseAsociativa) posNueva = i;
        if (Clases[i].get() == clase) {
            posVieja = i;
            break;
        }
    }
    if (posVieja == Clases.size() || posNueva == Clases.size()) return;
    const std::int32_t id = claseAsociativa->IdNodo;
    Clases[posVieja] = std::move(Clases[posNueva]);
    Clases.erase(Clases.begin() + static_cast<std::ptrdiff_t>(posNueva));
    indiceClases_.reubicar(id, posNueva, posVieja, Clases.size());
}

} // namespace orvex::model
