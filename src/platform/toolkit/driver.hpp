#pragma once
// The driver plays the user: it runs modal forms until they close, answers message boxes, chooses in popup
// menus and pickers, and delivers pending input when the system processes messages. One driver is active at a
// time (ScopedDriver installs one); without one, every request fails with NoDriverError, except
// ProcessMessages, which then has nothing to deliver.
//
// Observers (ScopedObserver) hear what happens: forms opened and closed, message boxes, popups, keys.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/form.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::toolkit {

class PopupMenu;

// A modal form that the driver left open: it had no more input to give.
class DialogLeftOpen : public std::runtime_error {
public:
    DialogLeftOpen(std::string caption, std::string className);
    const std::string& caption() const { return caption_; }
    const std::string& className() const { return className_; }

private:
    std::string caption_;
    std::string className_;
};

// A request made while no driver is installed.
class NoDriverError : public std::logic_error {
public:
    explicit NoDriverError(const std::string& what);
};

struct MessageBoxRequest {
    std::string title; // "Advertencia", "Error", "Información", "Confirmar" or "" (custom)
    std::string text;
    MsgDlgType type = MsgDlgType::Information;
    std::vector<MsgDlgBtn> buttons;
};

// The caption of a message box button: "Sí", "No", "Aceptar", "Cancelar", "Anular", "Reintentar", "Ignorar",
// "Todos", "No a todos", "Sí a todos", "Ayuda".
const char* buttonCaption(MsgDlgBtn button);
// The button named by a caption, in the captions above or their English forms ("Yes", "OK", "Cancel", ...),
// ignoring letter case and '&'; nothing when the caption names no button.
std::optional<MsgDlgBtn> buttonFromCaption(const std::string& caption);
ModalResult resultOf(MsgDlgBtn button);
// The button Enter presses in a message box (OK, else Yes, else Retry, else the first one) and the one
// Escape presses (Cancel, else No, else OK); nothing when there is none.
std::optional<MsgDlgBtn> defaultButton(const std::vector<MsgDlgBtn>& buttons);
std::optional<MsgDlgBtn> cancelButton(const std::vector<MsgDlgBtn>& buttons);
// The title a box of this type carries.
const char* messageTitle(MsgDlgType type);

struct FilePickRequest {
    std::string title;
    std::string initialDir;
    std::string filter; // e.g. "Todos los archivos|*.*"
    std::string fileName;
};

struct DatePickRequest {
    std::string title;
    std::optional<Date> initial;
};

class Driver {
public:
    virtual ~Driver() = default;
    // Plays the user on an open modal form until it closes. Throws DialogLeftOpen when it has nothing more to
    // give while the form is still open; never closes the form by itself.
    virtual void runModal(Form& form) = 0;
    // The button the user pressed.
    virtual MsgDlgBtn messageBox(const MessageBoxRequest& request) = 0;
    // The 0-based index of the item the user clicked, or nothing when the popup was dismissed. The popup runs
    // the item's handler itself; the driver only chooses.
    virtual std::optional<std::size_t> showPopup(const PopupMenu& menu, int x, int y) = 0;
    virtual std::optional<Date> pickDate(const DatePickRequest& request) = 0;
    virtual std::optional<std::string> pickFile(const FilePickRequest& request) = 0;
    // Delivers input that is waiting (a press on an open dialog while a long job runs).
    virtual void processMessages() = 0;
};

// The active driver; a failing one when none is installed.
Driver& activeDriver();
bool hasDriver();

// Installs a driver for the lifetime of this object and restores the previous one afterwards.
class ScopedDriver {
public:
    explicit ScopedDriver(Driver& driver);
    ~ScopedDriver();
    ScopedDriver(const ScopedDriver&) = delete;
    ScopedDriver& operator=(const ScopedDriver&) = delete;

private:
    Driver* previous_;
};

struct MessageBoxRecord {
    std::string title;
    std::string text;
    MsgDlgType type = MsgDlgType::Information;
    std::vector<MsgDlgBtn> buttons;
    std::string answer; // the caption of the button pressed
    ModalResult result = ModalResult::None;
};

struct PopupItemInfo {
    std::string caption;
    bool enabled = true;
    bool isDefault = false;
    bool visible = true;
};

struct PopupRecord {
    int x = 0;
    int y = 0;
    std::vector<PopupItemInfo> items;
    std::optional<std::string> chosen; // caption of the item clicked
};

class Observer {
public:
    virtual ~Observer() = default;
    virtual void formOpened(const Form& /*form*/) {}
    virtual void formClosed(const Form& /*form*/, ModalResult /*result*/) {}
    virtual void messageBoxShown(const MessageBoxRecord& /*box*/) {}
    virtual void popupShown(const PopupRecord& /*popup*/) {}
    // pressed: the caption of the button the key pressed, if any.
    virtual void keyPressed(const Form& /*form*/, KeyCode /*key*/,
                            const std::optional<std::string>& /*pressed*/) {}
};

// Registers an observer for the lifetime of this object.
class ScopedObserver {
public:
    explicit ScopedObserver(Observer& observer);
    ~ScopedObserver();
    ScopedObserver(const ScopedObserver&) = delete;
    ScopedObserver& operator=(const ScopedObserver&) = delete;

private:
    Observer* observer_;
};

namespace detail {
void notifyFormOpened(const Form& form);
void notifyFormClosed(const Form& form, ModalResult result);
void notifyMessageBox(const MessageBoxRecord& box);
void notifyPopup(const PopupRecord& popup);
void notifyKey(const Form& form, KeyCode key, const std::optional<std::string>& pressed);
} // namespace detail

} // namespace orvex::toolkit
