#pragma once
// The transcript of a session: every gesture echoed, then what it caused, in order. Plain text for people,
// or JSON Lines (one object per event, fields in a fixed order) for tools.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvex::app {

using Json = nlohmann::ordered_json;

enum class TranscriptFormat { Text, Json };

// A copy of an event whose long texts are shortened for showing (base::shownText); null when none is long.
Json shortenedTexts(const Json& event);

class Transcript {
public:
    Transcript(std::ostream& out, TranscriptFormat format) : out_(out), format_(format) {}

    TranscriptFormat format() const { return format_; }

    // Writes one event; ev["event"] names it.
    void emit(const Json& ev);

    // The events of the fixed vocabulary.
    void gesture(int line, const std::string& text);
    void message(int kind, const std::string& text, const std::string& location, int id, int model,
                 int origin, const std::string& code);
    void msgbox(const std::string& text, const std::string& answer);
    void dialogOpened(const std::string& caption, const std::string& form);
    void dialogClosed(const std::string& caption, const std::string& form, const std::string& result);
    void key(const std::string& key, const std::optional<std::string>& pressed);
    void drop(bool allowed);
    void expect(const std::string& control, bool ok, const std::string& actual);
    void show(const std::string& what, Json state);
    struct PopupItem {
        std::string caption;
        bool enabled = true;
        bool isDefault = false;
    };
    void popup(const std::vector<PopupItem>& items);
    struct MenuItem {
        std::string caption;
        bool enabled = false;
    };
    void menu(const std::string& location, const std::vector<std::string>& path,
              const std::vector<MenuItem>& items);
    void refused(const std::string& text);
    void help(const std::string& file, const std::string& topic, const std::optional<std::string>& page);
    void error(const std::string& text);
    // A call of the add-in on the host's window: ShowInProjectView (type, id, path), AddTab and RemoveTab
    // (caption), OpenDiagram and ReloadDiagram (id, path).
    void host(const std::string& call, Json arguments);

    // Every event also goes to this observer (the shell redraws dialogs, tests count events).
    std::function<void(const Json&)> observer;

    // Whether gestures are echoed (the shell does not repeat what the person just typed).
    bool echoGestures = true;

    // Counts of what decides the exit code.
    int refusedCount = 0;
    int errorCount = 0;
    int failedExpectCount = 0;
    int expectCount = 0;
    std::vector<int> failedExpectLines; // the script lines of the failed checks

    // Ends a transcript whose checks failed with one `expectations` event: how many checks ran, how many
    // failed, and on which lines. Nothing when every check passed.
    void expectationSummary();

private:
    void writeText(const Json& ev);
    int lastLine_ = 0;
    std::ostream& out_;
    TranscriptFormat format_;
};

// The plain-text form of one event (several lines for `show`), without the final newline.
std::string renderText(const Json& ev);

// Names of the message kinds as the plain transcript prints them (0 error, 1 info, 2 warning, 5 step).
std::string messageKindName(int kind);

} // namespace orvex::app
