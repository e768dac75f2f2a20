#pragma once
// The three option records: compiler, execution and documentation options, with their defaults.
#include <cstdint>
#include <string>

namespace orvex::model {

enum TipoRigurosidad : std::int32_t { RgBaja = 0, Rgmedia = 1, Rgalta = 2 };

struct Opciones_compilador {
    bool asoc_sin_nombre = true;
    bool elementos_Desconocidos = true;
    bool elementos_internos_Clase = true;
    std::string Estereotipo_Enum = "enumeration";
    bool estereotipos_Desconocidos = true;
    bool multi_faltante = true;
    std::string multi_pre = "0..1";
    bool relaciones_Desconocidas = true;
    bool Navegabilidad_Faltante = true;

    // Sets every field at once (the options dialog passes the whole record).
    void guardar(const Opciones_compilador& nuevas) { *this = nuevas; }
};

struct Opciones_Ejecucion {
    bool Generear_Elementos_EA = true;
    bool bORRAR_Elementos_EA_AlVaciar = true;
    bool usar_conf_pre = false;
    bool Vaciar_Espacio = false;
    std::int32_t ColorClaseAsociativa = 0;

    // The preset's diagram id, name and package id are accepted and not kept.
    void guardar(bool generear_Elementos_EA, std::int32_t preDiagId, const std::string& preNombre,
                 std::int32_t prePaqueteId, bool usarConfPre, bool vaciarEspacio,
                 std::int32_t colorClaseAsociativa, bool borrarElementosAlVaciar) {
        (void)preDiagId, (void)preNombre, (void)prePaqueteId;
        Generear_Elementos_EA = generear_Elementos_EA;
        usar_conf_pre = usarConfPre;
        Vaciar_Espacio = vaciarEspacio;
        ColorClaseAsociativa = colorClaseAsociativa;
        bORRAR_Elementos_EA_AlVaciar = borrarElementosAlVaciar;
    }
};

struct Opciones_Documentacion {
    TipoRigurosidad NiveldeExigencia = Rgmedia;
    bool incorporaralglosario = true;

    void Guardar(TipoRigurosidad niveldeRigurosidad, bool incorporarglosario) {
        NiveldeExigencia = niveldeRigurosidad;
        incorporaralglosario = incorporarglosario;
    }
};

} // namespace orvex::model
