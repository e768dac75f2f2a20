/*
 * Holds the process-wide dialog driver and observer list, and the message-box helpers that drivers
 * and forms share. One static pointer names the installed driver. activeDriver falls back to a
 * NoDriver that throws NoDriverError, and ScopedDriver saves and restores the pointer so installs
 * nest like a stack. Observers live in a static vector that ScopedObserver appends to and erases
 * from, and the detail notify functions broadcast to them. Button captions map both ways between
 * MsgDlgBtn and Spanish captions; English names are also accepted when reading.
 */
#include "platform/toolkit/driver.hpp"

#include <algorithm>
#include <cctype>

namespace orvex::toolkit {

namespace {

// Stands in while no driver is installed: every request fails clearly; there is no pending input.
class NoDriver : public Driver {
public:
    void runModal(Form& form) override {
        throw NoDriverError("no dialog driver is installed to run \"" + form.Caption() + "\" (" +
                            form.ClassName() + ")");
    }
    MsgDlgBtn messageBox(const MessageBoxRequest& request) override {
        throw NoDriverError("no dialog driver is installed to show the message \"" + request.text + "\"");
    }
    std::optional<std::size_t> showPopup(const PopupMenu&, int, int) override {
        throw NoDriverError("no dialog driver is installed to show a popup menu");
    }
    std::optional<Date> pickDate(const DatePickRequest&) override {
        throw NoDriverError("no dialog driver is installed to pick a date");
    }
    std::optional<std::string> pickFile(const FilePickRequest&) override {
        throw NoDriverError("no dialog driver is installed to pick a file");
    }
    // Doing nothing here lets code that polls for input during long work keep running without a
    // driver.
    void processMessages() override {}
};

// A function-local static exists from its first use, whatever the order of static initialisation
// across files.
NoDriver& noDriver() {
    static NoDriver instance;
    return instance;
}

Driver*& currentDriver() {
    static Driver* driver = nullptr;
    return driver;
}

std::vector<Observer*>& observers() {
    static std::vector<Observer*> list;
    return list;
}

// Observers may unregister while being told; work on a copy.
template <class F> void tellObservers(F&& f) {
    // The copy is iterated, but each observer is looked up again in the live list, so one removed
    // by an earlier callback is skipped, and one added during the broadcast is not told this time.
    const std::vector<Observer*> copy = observers();
    for (Observer* o : copy)
        if (std::find(observers().begin(), observers().end(), o) != observers().end()) f(*o);
}

std::string foldCaption(const std::string& caption) {
    std::string folded;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(caption[i]);
        // Accelerator marks are dropped anywhere, so "&Cancelar" and "Can&celar" fold alike.
        if (c == '&') continue;
        // Latin-1 letters in UTF-8 (Í, Ó, ...): fold the second byte of C3 xx capitals.
        if (c == 0xC3 && i + 1 < caption.size()) {
            unsigned char next = static_cast<unsigned char>(caption[i + 1]);
            // A second byte in 0x80..0x9E, other than 0x97, is raised by 0x20; other second bytes
            // pass through unchanged, and the pair is consumed together.
            if (next >= 0x80 && next <= 0x9E && next != 0x97) next = static_cast<unsigned char>(next + 0x20);
            folded += static_cast<char>(c);
            folded += static_cast<char>(next);
            ++i;
            continue;
        }
        // The byte reaches std::tolower as an unsigned char value, which the function requires for
        // bytes above 127.
        folded += static_cast<char>(std::tolower(c));
    }
    return folded;
}

} // namespace

// Caption and class name are kept apart from the message, so a catcher can tell which dialog
// stayed open without parsing what().
DialogLeftOpen::DialogLeftOpen(std::string caption, std::string className)
    : std::runtime_error("the dialog \"" + caption + "\" (" + className + ") was left open"),
      caption_(std::move(caption)), className_(std::move(className)) {}

NoDriverError::NoDriverError(const std::string& what) : std::logic_error(what) {}

const char* buttonCaption(MsgDlgBtn button) {
    switch (button) {
    case MsgDlgBtn::Yes:
        return "Sí";
    case MsgDlgBtn::No:
        return "No";
    case MsgDlgBtn::Ok:
        return "Aceptar";
    case MsgDlgBtn::Cancel:
        return "Cancelar";
    case MsgDlgBtn::Abort:
        return "Anular";
    case MsgDlgBtn::Retry:
        return "Reintentar";
    case MsgDlgBtn::Ignore:
        return "Ignorar";
    case MsgDlgBtn::All:
        return "Todos";
    case MsgDlgBtn::NoToAll:
        return "No a todos";
    case MsgDlgBtn::YesToAll:
        return "Sí a todos";
    case MsgDlgBtn::Help:
        return "Ayuda";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::optional<MsgDlgBtn> buttonFromCaption(const std::string& caption) {
    static const std::pair<const char*, MsgDlgBtn> kEnglish[] = {{"yes", MsgDlgBtn::Yes},
                                                                 {"no", MsgDlgBtn::No},
                                                                 {"ok", MsgDlgBtn::Ok},
                                                                 {"cancel", MsgDlgBtn::Cancel},
                                                                 {"abort", MsgDlgBtn::Abort},
                                                                 {"retry", MsgDlgBtn::Retry},
                                                                 {"ignore", MsgDlgBtn::Ignore},
                                                                 {"all", MsgDlgBtn::All},
                                                                 {"no to all", MsgDlgBtn::NoToAll},
                                                                 {"yes to all", MsgDlgBtn::YesToAll},
                                                                 {"help", MsgDlgBtn::Help}};
    const std::string folded = foldCaption(caption);
    // Spanish captions are tried first, folding both sides, so "Aceptar", "ACEPTAR" and "&Aceptar"
    // all give Ok. The loop walks the enumerator values from 0 up to Help, so it relies on Help
    // being the last and on the values being contiguous.
    for (int b = 0; b <= static_cast<int>(MsgDlgBtn::Help); ++b) {
        auto button = static_cast<MsgDlgBtn>(b);
        if (foldCaption(buttonCaption(button)) == folded) return button;
    }
    // The English names are stored already folded, in lower case with no '&', so "No To All" folds
    // to "no to all" and matches.
    for (const auto& [name, button] : kEnglish)
        if (folded == name) return button;
    return std::nullopt;
}

ModalResult resultOf(MsgDlgBtn button) {
    switch (button) {
    case MsgDlgBtn::Yes:
        return ModalResult::Yes;
    case MsgDlgBtn::No:
        return ModalResult::No;
    case MsgDlgBtn::Ok:
        return ModalResult::Ok;
    case MsgDlgBtn::Cancel:
        return ModalResult::Cancel;
    case MsgDlgBtn::Abort:
        return ModalResult::Abort;
    case MsgDlgBtn::Retry:
        return ModalResult::Retry;
    case MsgDlgBtn::Ignore:
        return ModalResult::Ignore;
    case MsgDlgBtn::All:
        return ModalResult::All;
    case MsgDlgBtn::NoToAll:
        return ModalResult::NoToAll;
    case MsgDlgBtn::YesToAll:
        return ModalResult::YesToAll;
    case MsgDlgBtn::Help:
        // Help has no modal result of its own and maps to None.
        return ModalResult::None;
    }
    return ModalResult::None;
}

std::optional<MsgDlgBtn> defaultButton(const std::vector<MsgDlgBtn>& buttons) {
    auto has = [&](MsgDlgBtn b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    // The check follows this priority order, not the order of the list: for {Cancel, Retry, Yes},
    // Enter gets Yes.
    for (MsgDlgBtn b : {MsgDlgBtn::Ok, MsgDlgBtn::Yes, MsgDlgBtn::Retry})
        if (has(b)) return b;
    // Without OK, Yes or Retry, the first button other than Help is used; a list holding only Help
    // gives nothing.
    for (MsgDlgBtn b : buttons)
        if (b != MsgDlgBtn::Help) return b;
    return std::nullopt;
}

std::optional<MsgDlgBtn> cancelButton(const std::vector<MsgDlgBtn>& buttons) {
    auto has = [&](MsgDlgBtn b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    // For {Yes, No}, Escape gets No; for {Ok} alone, OK is both the default and the cancel button.
    for (MsgDlgBtn b : {MsgDlgBtn::Cancel, MsgDlgBtn::No, MsgDlgBtn::Ok})
        if (has(b)) return b;
    return std::nullopt;
}

const char* messageTitle(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return "Advertencia";
    case MsgDlgType::Error:
        return "Error";
    case MsgDlgType::Information:
        return "Información";
    case MsgDlgType::Confirmation:
        return "Confirmar";
    case MsgDlgType::Custom:
        return "";
    }
    return "";
}

Driver& activeDriver() {
    Driver* d = currentDriver();
    return d != nullptr ? *d : noDriver();
}

bool hasDriver() {
    return currentDriver() != nullptr;
}

// The previous pointer is saved before it is replaced, so nested ScopedDrivers must end in reverse
// order to restore each earlier driver.
ScopedDriver::ScopedDriver(Driver& driver) : previous_(currentDriver()) {
    currentDriver() = &driver;
}

ScopedDriver::~ScopedDriver() {
    currentDriver() = previous_;
}

ScopedObserver::ScopedObserver(Observer& observer) : observer_(&observer) {
    observers().push_back(observer_);
}

ScopedObserver::~ScopedObserver() {
    auto& list = observers();
    // Erase-remove of the pointer; removal during a broadcast is harmless because tellObservers
    // iterates a copy.
    list.erase(std::remove(list.begin(), list.end(), observer_), list.end());
}

namespace detail {
// Form code calls the notify functions (from ShowModal, Show, finishClose and Key), and each
// broadcasts in registration order.
void notifyFormOpened(const Form& form) {
    tellObservers([&](Observer& o) { o.formOpened(form); });
}
void notifyFormClosed(const Form& form, ModalResult result) {
    tellObservers([&](Observer& o) { o.formClosed(form, result); });
}
void notifyMessageBox(const MessageBoxRecord& box) {
    tellObservers([&](Observer& o) { o.messageBoxShown(box); });
}
void notifyPopup(const PopupRecord& popup) {
    tellObservers([&](Observer& o) { o.popupShown(popup); });
}
void notifyKey(const Form& form, KeyCode key, const std::optional<std::string>& pressed) {
    tellObservers([&](Observer& o) { o.keyPressed(form, key, pressed); });
}
} // namespace detail

} // namespace orvex::toolkit
