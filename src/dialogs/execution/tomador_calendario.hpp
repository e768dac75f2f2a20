#pragma once
// The date picker of the attribute editor: a calendar only. Picking a day closes it with OK; closing the
// window cancels. Its Aceptar and Cancelar buttons exist but are hidden.
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <optional>

namespace orvex::dialogs {

class TTomadorCalendario : public toolkit::Form, public IConTextos {
public:
    // The calendar starts on inicial.
    explicit TTomadorCalendario(const toolkit::Date& inicial);

    void leerTextos() override;

    // The day picked, none before a pick.
    std::optional<toolkit::Date> Fecha() const { return fecha_; }

    toolkit::DatePicker& Calendario;
    toolkit::Button& Aceptar;
    toolkit::Button& Cancelar;

private:
    std::optional<toolkit::Date> fecha_;
};

} // namespace orvex::dialogs
