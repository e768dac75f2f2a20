#pragma once
// What the web page shows, as JSON: the host's project tree read from the repository, a form as its
// controls describe it, and the requests that wait for the person (message boxes, popups, pickers).
#include "platform/host/sqlite_db.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/form.hpp"
#include "transcript.hpp"

namespace orvex::app {

// The project tree: top packages with their packages, elements and diagrams, in the host's order. Each item
// has its `path` as gestures write it (`#ID` where another item has the same path). Every package is shown
// once, even when the file's parents loop.
Json projectTree(host::Database& db);

// What a person may do with a diagram's boxes in the host: the diagram's type and locked flag, and each
// element's box as the host stores it (left, top, right, bottom; the first box of an element, as the place
// gesture takes it), with the path that names the element in gestures (from the project tree, `#ID` for an
// element the tree does not show).
Json diagramBoxes(host::Database& db, std::int32_t diagram, const Json& tree);

// A form as the page draws it: caption, class name, modal flag, and every visible control with its kind,
// caption, value, states, items, columns and rows.
Json formJson(const toolkit::Form& form);

// A driver that tells what waits for the person's answer while another driver (the session) takes it: the
// message box, popup or picker on show, as JSON, null when none.
class WaitingDriver : public toolkit::Driver {
public:
    explicit WaitingDriver(toolkit::Driver& inner) : inner_(inner) {}
    const Json& pending() const { return pending_; }

    void runModal(toolkit::Form& form) override { inner_.runModal(form); }
    toolkit::MsgDlgBtn messageBox(const toolkit::MessageBoxRequest& request) override;
    std::optional<std::size_t> showPopup(const toolkit::PopupMenu& menu, int x, int y) override;
    std::optional<toolkit::Date> pickDate(const toolkit::DatePickRequest& request) override;
    std::optional<std::string> pickFile(const toolkit::FilePickRequest& request) override;
    void processMessages() override { inner_.processMessages(); }

private:
    toolkit::Driver& inner_;
    Json pending_ = nullptr;
};

} // namespace orvex::app
