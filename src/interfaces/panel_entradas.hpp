#pragma once
// Taking single entries off an object space shown in the panel. A panel space may answer this interface
// beside IEspacio (narrow with com::queryInterface); one that does not is emptied with BorrarTodo and shown
// again whole whenever something leaves it.
#include <cstdint>
#include <string>

namespace orvex::panel {

class IEspacioEntradas {
public:
    virtual ~IEspacioEntradas() = default;
    // Takes object idObjeto off the space with its roles and the links under them; nothing when it is not
    // shown. The other objects keep their order.
    virtual void QuitarObjeto(std::int32_t idObjeto) = 0;
    // Takes off the entry that AgregarEnlace with the same idObjeto, idAsociacion, idObjetoEnlazado and rol
    // shows (the linked object under the owner's role); nothing when there is none. A role node that only
    // such an entry had brought is taken off with its last entry.
    virtual void QuitarEnlace(std::int32_t idObjeto, std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                              const std::string& rol) = 0;
};

} // namespace orvex::panel
