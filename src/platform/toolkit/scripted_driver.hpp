#pragma once
// A driver for tests: plays a queue of steps in order.
// - Action steps act on the dialog on top (then(), or the gesture helpers type/click/tick/choose/key/...).
// - answer() gives the button for the next message box; a message box without one gets its default button.
// - popup()/popupNone() answer the popup menu shown by the step just before;
// pickDate()/pickFile()/cancelPick()
//   answer the date picker or file chooser opened by the step just before (a date-picker form on top is
//   answered through its DatePicker control, cancelPick closes it).
// - duringProcessMessages() steps are delivered, one per call, when the system processes pending input.
// A modal form still open when the steps run out is not closed: runModal throws DialogLeftOpen naming it.
// A gesture that is refused (GestureRefused) is recorded in refusals() and the play goes on.
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/form.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::toolkit {

class ScriptedDriver : public Driver {
public:
    using Action = std::function<void(Form&)>;

    // Steps acting on the dialog on top.
    ScriptedDriver& then(Action action, std::string description = {});
    // Checks that the dialog on top has this caption or class name (a refusal when not).
    ScriptedDriver& in(const std::string& captionOrClassName);
    ScriptedDriver& type(const std::string& control, const std::string& text);
    ScriptedDriver& click(const std::string& control);
    ScriptedDriver& tick(const std::string& control);
    ScriptedDriver& untick(const std::string& control);
    ScriptedDriver& choose(const std::string& control, const std::string& item);
    ScriptedDriver& key(KeyCode key);
    // The window's close box of the dialog on top.
    ScriptedDriver& close();
    ScriptedDriver& row(const std::string& control, const std::string& row);
    ScriptedDriver& checkRow(const std::string& control, const std::string& row);
    ScriptedDriver& uncheckRow(const std::string& control, const std::string& row);
    ScriptedDriver& dblClick(const std::string& control, const std::string& row);
    ScriptedDriver& node(const std::string& control, std::vector<std::string> path);
    ScriptedDriver& edit(const std::string& text);
    ScriptedDriver& cell(const std::string& control, const std::string& row, const std::string& text);
    ScriptedDriver& ellipsis(const std::string& control, const std::string& row);

    // Answers.
    ScriptedDriver& answer(const std::string& buttonCaption);
    ScriptedDriver& popup(const std::string& itemCaption);
    ScriptedDriver& popupNone();
    ScriptedDriver& pickDate(const Date& date);
    ScriptedDriver& pickFile(const std::string& path);
    ScriptedDriver& cancelPick();

    // Delivered on a later ProcessMessages call: skipCalls calls pass first without delivering it.
    ScriptedDriver& duringProcessMessages(Action action, int skipCalls = 0);

    // What happened.
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    const std::vector<PopupRecord>& popups() const { return popups_; }
    const std::vector<std::string>& refusals() const { return refusals_; }
    // Captions of the modal forms run, in order.
    const std::vector<std::string>& dialogsRun() const { return dialogsRun_; }
    // Keys pressed by key() steps with the caption of the button each pressed ("" for none).
    const std::vector<std::pair<KeyCode, std::string>>& keys() const { return keys_; }
    std::size_t pendingSteps() const { return steps_.size(); }
    std::size_t pendingDeliveries() const { return deliveries_.size(); }
    int processMessagesCalls() const { return processMessagesCalls_; }

    void runModal(Form& form) override;
    MsgDlgBtn messageBox(const MessageBoxRequest& request) override;
    std::optional<std::size_t> showPopup(const PopupMenu& menu, int x, int y) override;
    std::optional<Date> pickDate(const DatePickRequest& request) override;
    std::optional<std::string> pickFile(const FilePickRequest& request) override;
    void processMessages() override;

private:
    enum class StepKind { Action, Answer, PopupChoice, PopupNone, PickDate, PickFile, CancelPick };
    struct Step {
        StepKind kind = StepKind::Action;
        Action action;
        std::string text;
        Date date;
    };
    struct Delivery {
        Action action;
        int skip = 0;
    };
    ScriptedDriver& push(Step step);
    void play(Step& step);
    void actOnTop(const Action& action);

    std::deque<Step> steps_;
    std::deque<Delivery> deliveries_;
    std::optional<std::string> pendingAnswer_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<PopupRecord> popups_;
    std::vector<std::string> refusals_;
    std::vector<std::string> dialogsRun_;
    std::vector<std::pair<KeyCode, std::string>> keys_;
    int processMessagesCalls_ = 0;
};

} // namespace orvex::toolkit
