#pragma once
// Dialogs whose captions come from the string table implement this, so that after a language module is
// loaded every open dialog can read its texts again.
namespace orvex::dialogs {

class IConTextos {
public:
    virtual ~IConTextos() = default;
    // Sets every caption from the string table.
    virtual void leerTextos() = 0;
};

// Re-reads the texts of every open form that implements IConTextos, oldest first.
void releerTextosFormulariosAbiertos();

} // namespace orvex::dialogs
