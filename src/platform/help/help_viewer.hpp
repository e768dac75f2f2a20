#pragma once
// The help viewer: what HTML Help does on the add-in's request, here recorded (and told to listeners) as the
// help file and the topic inside it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::help {

struct HelpRequest {
    std::string text;  // exactly as asked: "C:/dir/Orvex.chm::/compilación.htm"
    std::string file;  // the text before the first "::" (all of it when there is none)
    std::string topic; // the text after that "::" as given ("/compilación.htm"); empty for the start page
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

// Splits a viewer target at its first "::".
HelpRequest splitHelpTarget(std::string_view text);

// What the viewer is asked to display for a topic of a help file: file + "::/" + topic, file + "::" + topic
// when the topic already starts with "/", the file alone when there is no topic. An anchor ("#...") stays
// part of the topic unchanged.
std::string helpTarget(std::string_view helpFile, std::string_view topic);

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    virtual void display(const std::string& target) = 0;
};

// Records every request, in order, and tells each listener as it arrives.
class RecordingHelpViewer : public IHelpViewer {
public:
    void display(const std::string& target) override;
    const std::vector<HelpRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }
    int addListener(std::function<void(const HelpRequest&)> listener);
    bool removeListener(int id);

private:
    std::vector<HelpRequest> requests_;
    std::vector<std::pair<int, std::function<void(const HelpRequest&)>>> listeners_;
    int nextId_ = 1;
};

// The viewer the system asks. Defaults to a process-wide RecordingHelpViewer; setHelpViewer(nullptr)
// returns to a fresh one.
IHelpViewer& helpViewer();
void setHelpViewer(std::shared_ptr<IHelpViewer> viewer);

} // namespace orvex::help
