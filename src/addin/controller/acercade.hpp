#pragma once
// The about box.
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/picture_link.hpp"
#include "platform/toolkit/std_controls.hpp"

namespace orvex::addin {

// The banner's file, beside the server, and the addresses of the two links.
inline constexpr const char* kImagenBanner = "Orvex_Banner.svg";
inline constexpr const char* kUrlSitio = "https://orvex.example.org/";
inline constexpr const char* kUrlDocumentacion = "https://orvex.example.org/ayuda/";

class TAcercade : public toolkit::Form, public dialogs::IConTextos {
public:
    TAcercade();
    // Sets every caption from the string table (again, after a language module was loaded).
    void leerTextos() override;

    toolkit::Picture* Banner = nullptr;
    toolkit::Label* Producto = nullptr;
    toolkit::Label* Subtitulo = nullptr;
    toolkit::Label* lblFecha = nullptr;
    toolkit::Label* Fecha = nullptr;
    toolkit::Label* lblCompilacion = nullptr;
    toolkit::Label* Compilacion = nullptr;
    toolkit::Label* Autor = nullptr;
    toolkit::LinkLabel* lnkSitio = nullptr;
    toolkit::LinkLabel* lnkDocumentacion = nullptr;
    toolkit::Button* Cerrar = nullptr;
};

} // namespace orvex::addin
