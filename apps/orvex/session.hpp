#pragma once
// A session plays the host and the user on one repository file: it opens the file with the host stand-in,
// loads the add-in (EA_Connect, EA_FileOpen), performs gestures through the add-in's real entry points and
// the dialogs' controls, writes the transcript, and closes (EA_FileClose, EA_Disconnect).
//
// While the add-in shows a modal dialog the session is the toolkit's driver: it pulls the next gestures from
// its source and performs them on the dialog until it closes; it answers message boxes, popups and pickers
// the same way.
//
// Its source files, one concern each: session.cpp (opening, loading, closing, calling the add-in),
// session_dispatch.cpp (run and perform), session_host.cpp and session_menu.cpp (host gestures),
// session_panel.cpp (panel gestures), session_dialog.cpp (dialog gestures and replies), session_driver.cpp
// (the modal loop, message boxes, popups, pickers, observers), session_show.cpp (`show`).
#include "cli.hpp"
#include "platform/com/hresult.hpp"
#include "platform/com/variant.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit_relay/dialog_host.hpp"
#include "script.hpp"
#include "transcript.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::host {
class Repository;
struct WindowCall;
} // namespace orvex::host
namespace orvex::addin {
class TOrvex;
}

namespace orvex::app {

// Where gestures come from: a script, or the keyboard.
class GestureSource {
public:
    virtual ~GestureSource() = default;
    // The next gesture without taking it; null at the end of the input. May wait for the keyboard.
    virtual const Gesture* peek() = 0;
    virtual Gesture take() = 0;
    // At the keyboard a refused gesture is reported and the person tries again; in a script it ends the run.
    virtual bool interactive() const { return false; }
    // The dialog on top opened, changed or closed (null when none is open): the shell redraws it.
    virtual void dialogChanged(const toolkit_relay::Dialog* /*top*/) {}
};

class ScriptSource : public GestureSource {
public:
    explicit ScriptSource(std::vector<Gesture> gestures) : gestures_(std::move(gestures)) {}
    const Gesture* peek() override { return next_ < gestures_.size() ? &gestures_[next_] : nullptr; }
    Gesture take() override { return gestures_.at(next_++); }

private:
    std::vector<Gesture> gestures_;
    std::size_t next_ = 0;
};

class Session : private toolkit_relay::DialogHost {
public:
    Session(const SessionOptions& options, Transcript& transcript, GestureSource& source);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the repository and loads the add-in. Throws UserError when the file cannot be used.
    void open(const std::filesystem::path& repo);
    // Performs the gestures of the source until it ends, or until a refusal ends a script.
    void run();
    // Echoes and performs one gesture (the shell's loop, and run()): the gesture's writes are one
    // transaction, and its refusal or failure is reported in the transcript. The front ends' one entry point
    // for a gesture.
    void perform(const Gesture& g);
    // Unloads the add-in and closes the repository. Safe to call twice.
    void close();

    // 0, 1, 2 or 3 as `orvex run` exits.
    int exitCode() const;
    // Whether a refusal ended the run.
    bool stopped() const { return stopped_; }
    // The first problem met ("line 7: ..."), for the one line on stderr; empty when none.
    const std::string& firstProblem() const { return firstProblem_; }

    // One gesture of each family, as perform() dispatches it: not echoed, no transaction of its own, and a
    // refusal thrown as toolkit::GestureRefused. `modal` is the dialog being driven, for the moment before it
    // is on top; null outside a dialog.
    void performHost(const Gesture& g);                                 // session_host.cpp, session_menu.cpp
    void performPanel(const Gesture& g);                                // session_panel.cpp
    void performDialog(const Gesture& g, toolkit_relay::Dialog* modal); // session_dialog.cpp
    void performReply(const Gesture& g, toolkit_relay::Dialog* modal);  // session_dialog.cpp
    void performShow(const Gesture& g);                                 // session_show.cpp

    host::Repository& repository();
    addin::TOrvex& addin();
    Transcript& transcript() { return transcript_; }

    // The dialog on top, wherever the add-in shows its forms (in this process or in the add-in's); null when
    // none is open.
    std::shared_ptr<toolkit_relay::Dialog> topDialog();

    // State as data, as `show` prints it.
    Json describeDialog(const toolkit_relay::Dialog* dialog) const;
    Json describeMessages();
    Json describePanel();
    // The state the panel shows for the model of that root package ("" when it shows none).
    std::string panelModelState(std::int32_t rootPackageId);
    Json describeDiagram(const std::string& path);
    Json describePackage(const std::string& path);

private:
    // Prints a host window call as the transcript's `host` event.
    void reportWindowCall(const host::WindowCall& c);
    struct Impl;
    void installAddin();

    // Calls one of the add-in's entry points; a failure is reported (unless the session is stopping) and
    // returns false.
    bool callAddin(const std::string& method, int dispId, std::vector<com::Variant> args,
                   com::Variant* result = nullptr);

    // Host side.
    std::int32_t resolvePackage(const std::string& path);
    std::int32_t resolveElement(const std::string& path);
    std::int32_t resolveDiagram(const std::string& path);
    void contextGesture(const Gesture& g);
    void notesGesture(const Gesture& g);
    void placeGesture(const Gesture& g);
    void reopenGesture();
    void menuGesture(const Gesture& g, bool click);
    std::optional<std::vector<std::string>> menuLevel(const std::string& location,
                                                      const std::string& menuName);
    // Whether the add-in enables the menu item (EA_GetMenuState); none when the call failed.
    std::optional<bool> menuItemEnabled(const std::string& location, const std::string& menuName,
                                        const std::string& item);

    // Panel side: the event a panel gesture fires, and the link gestures' drop or right-click.
    com::HRESULT firePanelEvent(const Gesture& g);
    com::HRESULT fireLinkEvent(const Gesture& g);

    // The add-in's process went away: reported once, and the run ends.
    void addinProcessLost();
    // Refuses the gesture in progress: reported, and in a script the run ends.
    void refuse(const std::string& why);
    void noteProblem(const std::string& text);
    [[noreturn]] void unwind(const toolkit_relay::Dialog& form);
    // While `form` is modal: echoes and performs one gesture on it (host and panel gestures are refused).
    void performInDialog(const Gesture& g, toolkit_relay::Dialog& form);
    // The gestures ended with `form` still open: refused in a script, cancelled at the keyboard.
    [[noreturn]] void endInDialog(const toolkit_relay::Dialog& form);
    std::shared_ptr<toolkit_relay::Dialog> dialogFor(const Gesture& g, toolkit_relay::Dialog* modal);
    void checkExpectation(const toolkit_relay::Dialog& form, const Gesture& g);
    // Where the add-in's forms are: this process's toolkit, or the add-in's process through its forwarding
    // driver.
    void installDialogs();
    // The gesture that answers a picker (answer or cancelpick), taken and echoed; none when the script does
    // not answer it (refused) or the answer is cancelpick.
    std::optional<Gesture> takePickAnswer(GestureKind answer, const std::string& refusal);

    // toolkit_relay::DialogHost: the toolkit's driver and observer, for forms of this process or of the
    // add-in's.
    void runModal(toolkit_relay::Dialog& form) override;
    toolkit::MsgDlgBtn messageBox(const toolkit::MessageBoxRequest& request) override;
    std::optional<std::size_t> showPopup(const std::vector<toolkit::PopupItemInfo>& items, int x,
                                         int y) override;
    std::optional<toolkit::Date> pickDate(const toolkit::DatePickRequest& request) override;
    std::optional<std::string> pickFile(const toolkit::FilePickRequest& request) override;
    void processMessages() override {}
    void formOpened(const std::string& caption, const std::string& className) override;
    void formClosed(const std::string& caption, const std::string& className,
                    toolkit::ModalResult result) override;
    void messageBoxShown(const toolkit::MessageBoxRecord& box) override;
    void keyPressed(const std::string& caption, const std::string& className, toolkit::KeyCode key,
                    const std::optional<std::string>& pressed) override;

    SessionOptions options_;
    Transcript& transcript_;
    GestureSource& source_;
    std::unique_ptr<Impl> impl_;
    std::optional<std::string> pendingAnswer_;
    int currentLine_ = 0;
    bool stopped_ = false;
    bool open_ = false;
    std::string firstProblem_;
};

} // namespace orvex::app
