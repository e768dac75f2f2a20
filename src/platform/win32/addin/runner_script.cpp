/*
 * Turns a runner's gesture script into steps on a ScriptedDriver. queueGestures splits the text
 * into lines, scriptWords splits a line into words (double quotes group, backslash escapes inside
 * them), and gesture checks each line's verb and word count against a table. Every line is parsed
 * before any step runs on the driver, so a script with a bad line queues nothing, and the error
 * names the line.
 */
#include "platform/win32/addin/runner_script.hpp"

#include <functional>
#include <map>

namespace orvex::win32 {

namespace {

using Queue = std::function<void(toolkit::ScriptedDriver&)>;

toolkit::KeyCode keyNamed(const std::string& name) {
    static const std::map<std::string, toolkit::KeyCode> keys = {{"Enter", toolkit::KeyCode::Enter},
                                                                 {"Escape", toolkit::KeyCode::Escape},
                                                                 {"Tab", toolkit::KeyCode::Tab}};
    auto it = keys.find(name);
    // queueGestures prefixes this message with the line number.
    if (it == keys.end()) throw ScriptError("unknown key \"" + name + "\" (Enter, Escape or Tab)");
    return it->second;
}

// One gesture as a step to queue; throws ScriptError when it is not one.
Queue gesture(const std::vector<std::string>& w) {
    struct Verb {
        // For example "type" takes 2, so its line has 3 words in all.
        std::size_t words; // after the verb
        std::function<Queue(const std::vector<std::string>&)> make;
    };
    // Each step captures the words or key by value, so it outlives the parsed vector.
    static const std::map<std::string, Verb> verbs = {
        {"type", {2, [](auto& a) { return Queue([a](auto& d) { d.type(a[1], a[2]); }); }}},
        {"click", {1, [](auto& a) { return Queue([a](auto& d) { d.click(a[1]); }); }}},
        {"tick", {1, [](auto& a) { return Queue([a](auto& d) { d.tick(a[1]); }); }}},
        {"untick", {1, [](auto& a) { return Queue([a](auto& d) { d.untick(a[1]); }); }}},
        {"choose", {2, [](auto& a) { return Queue([a](auto& d) { d.choose(a[1], a[2]); }); }}},
        {"close", {0, [](auto&) { return Queue([](auto& d) { d.close(); }); }}},
        {"in", {1, [](auto& a) { return Queue([a](auto& d) { d.in(a[1]); }); }}},
        {"answer", {1, [](auto& a) { return Queue([a](auto& d) { d.answer(a[1]); }); }}},
        {"key",
         {1,
          [](auto& a) {
              // The key is resolved while parsing, so an unknown key fails before anything is
              // queued.
              const toolkit::KeyCode k = keyNamed(a[1]);
              return Queue([k](auto& d) { d.key(k); });
          }}},
    };
    auto it = verbs.find(w[0]);
    if (it == verbs.end()) throw ScriptError("unknown gesture \"" + w[0] + "\"");
    // For example "click a b" has 3 words against 1 + 1 expected, giving "\"click\" takes 1
    // word(s), not 2".
    if (w.size() != it->second.words + 1)
        throw ScriptError("\"" + w[0] + "\" takes " + std::to_string(it->second.words) + " word(s), not " +
                          std::to_string(w.size() - 1));
    return it->second.make(w);
}

} // namespace

std::vector<std::string> scriptWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Skipping '\r' lets CRLF text parse like LF text.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // An unquoted word ends at whitespace; a quote inside it is kept as an ordinary character.
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        } else {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                // A backslash takes the next character literally, so "a \"b\"" gives a "b"; a
                // backslash as the line's last character is kept as itself and leaves the quote
                // unclosed.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[++i];
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i];
                }
            }
            if (!closed) throw ScriptError("a quoted word is not closed");
        }
        // An empty pair of quotes gives an empty word.
        words.push_back(std::move(word));
    }
    return words;
}

void queueGestures(toolkit::ScriptedDriver& driver, std::string_view script) {
    std::vector<Queue> steps;
    std::size_t number = 0;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        // A final line without '\n' is still read, and a trailing '\n' adds no empty line.
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        ++number;
        try {
            const std::vector<std::string> words = scriptWords(line);
            // Blank lines and lines whose first word starts with '#' queue nothing but still count
            // for the line number.
            if (words.empty() || words[0].rfind('#', 0) == 0) continue;
            steps.push_back(gesture(words));
        } catch (const ScriptError& e) {
            throw ScriptError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    // Reached only when every line parsed.
    for (const Queue& step : steps)
        step(driver);
}

} // namespace orvex::win32
