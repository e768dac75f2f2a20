/*
 * Implements the protocol both ends of a forwarded dialog share: member tables with
 * case-insensitive lookup, the exception bridge across Invoke, argument readers, and the word
 * encodings of structured values. On the callee side, guarded catches an exception and records its
 * kind in ExcepInfo::source and its text in description. On the caller side, call invokes the
 * target and, on failure, rethrow maps source back to the same exception type. Structured values
 * travel as flat string lists: each encode function appends fields in a fixed order, and its
 * decode reads them back in that order through Words, so the two must change together.
 */
#include "platform/toolkit_relay/wire.hpp"

#include "platform/toolkit/lookup.hpp"

#include <cctype>
#include <cstdio>

namespace orvex::toolkit_relay {

// Each id here must equal its driver_member constant, since SessionDriver::Invoke uses this table
// both for names and to refuse unknown ids.
const std::vector<MemberName> kDriverMembers = {
    {"Attach", driver_member::Attach},
    {"RunModal", driver_member::RunModal},
    {"MessageBox", driver_member::MessageBox},
    {"ShowPopup", driver_member::ShowPopup},
    {"PickDate", driver_member::PickDate},
    {"PickFile", driver_member::PickFile},
    {"ProcessMessages", driver_member::ProcessMessages},
    {"FormOpened", driver_member::FormOpened},
    {"FormClosed", driver_member::FormClosed},
    {"MessageBoxShown", driver_member::MessageBoxShown},
    {"PopupShown", driver_member::PopupShown},
    {"KeyPressed", driver_member::KeyPressed},
};
const std::vector<MemberName> kFormsMembers = {{"TopForm", forms_member::TopForm}};
const std::vector<MemberName> kFormMembers = {
    {"Caption", form_member::Caption}, {"ClassName", form_member::ClassName},
    {"IsModal", form_member::IsModal}, {"Perform", form_member::Perform},
    {"Expect", form_member::Expect},   {"Describe", form_member::Describe},
};

namespace {

// Walks both strings together and matches only when both end at the same index, so "Attach"
// matches "attach" but neither "Att" nor "Attach2".
bool sameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// These kind names travel in ExcepInfo::source and rethrow compares them exactly, so both sides
// must use the same spelling.
constexpr const char* kRefused = "GestureRefused";
constexpr const char* kLeftOpen = "DialogLeftOpen";
constexpr const char* kStopped = "SessionStopped";
constexpr const char* kFailed = "exception";

// The result is always DISP_E_EXCEPTION. With a null excep the kind and text are dropped, but the
// HRESULT still reports the failure.
com::HRESULT fail(com::ExcepInfo* excep, const char* kind, std::string text) {
    if (excep != nullptr) {
        excep->source = kind;
        excep->description = std::move(text);
        excep->scode = com::E_FAIL;
    }
    return com::DISP_E_EXCEPTION;
}

// An empty Variant counts as missing here, whereas textArg and listArg check only the index.
const com::Variant& argAt(const std::vector<com::Variant>& args, std::size_t i) {
    if (i >= args.size() || args[i].isEmpty())
        throw std::invalid_argument("argument " + std::to_string(i + 1) + " is missing");
    return args[i];
}

std::string flag(bool b) {
    return b ? "1" : "0";
}

// Words read in order; running out, or a number that is none, is not a description.
class Words {
public:
    // The reader holds a reference, so the vector must outlive it; next_ is the index of the next
    // unread word.
    explicit Words(const std::vector<std::string>& words) : words_(words) {}
    const std::string& text() {
        if (next_ >= words_.size()) throw std::invalid_argument("a forwarded value ends too early");
        return words_[next_++];
    }
    // The whole word must be consumed: "12" gives 12, while "12x" stops after two of three
    // characters and throws. Non-numeric or out-of-range text throws from stoi, and both of those
    // exceptions are caught as logic_error.
    int number() {
        const std::string& t = text();
        try {
            std::size_t used = 0;
            const int n = std::stoi(t, &used);
            if (used == t.size()) return n;
        } catch (const std::logic_error&) {
        }
        throw std::invalid_argument("\"" + t + "\" is not a number in a forwarded value");
    }
    // Checking the count against the words left makes an oversized count fail at once; for
    // example, with 3 words left a count of 5 throws. For rows, which take several words each,
    // this is only an upper bound.
    std::size_t count() {
        const int n = number();
        if (n < 0 || static_cast<std::size_t>(n) > words_.size() - next_)
            throw std::invalid_argument("a forwarded value counts more words than it has");
        return static_cast<std::size_t>(n);
    }
    // Any word other than "1" reads as false.
    bool flag() { return text() == "1"; }
    std::vector<std::string> list() {
        std::vector<std::string> out;
        for (std::size_t n = count(); n > 0; --n)
            out.push_back(text());
        return out;
    }
    // An optional always takes two words, a flag and a text. When the flag is not "1", the text is
    // still read and discarded, matching putOptional, which writes "" there.
    std::optional<std::string> optional() {
        if (!flag()) {
            text();
            return std::nullopt;
        }
        return text();
    }
    bool atEnd() const { return next_ == words_.size(); }

private:
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
};

// A list is its length followed by its items: {"a","b"} becomes "2","a","b".
void putList(std::vector<std::string>& out, const std::vector<std::string>& list) {
    out.push_back(std::to_string(list.size()));
    out.insert(out.end(), list.begin(), list.end());
}

void putOptional(std::vector<std::string>& out, const std::optional<std::string>& text) {
    out.push_back(flag(text.has_value()));
    out.push_back(text.value_or(""));
}

// checked travels as an optional "1"/"0" text, and an absent value stays absent.
std::optional<std::string> checkedText(const std::optional<bool>& checked) {
    return checked ? std::optional<std::string>(flag(*checked)) : std::nullopt;
}

std::optional<bool> checkedOf(const std::optional<std::string>& text) {
    return text ? std::optional<bool>(*text == "1") : std::nullopt;
}

} // namespace

com::HRESULT idOfName(const std::vector<MemberName>& members, const std::string& name, com::DispId& id) {
    for (const auto& m : members)
        if (sameIgnoringCase(name, m.name)) {
            id = m.id;
            return com::S_OK;
        }
    // On failure the id is set to -1, which no member uses.
    id = -1;
    return com::DISP_E_UNKNOWNNAME;
}

// The specific kinds are caught before std::exception so each keeps its own source, and the final
// catch keeps any exception from unwinding out through Invoke.
com::HRESULT guarded(com::ExcepInfo* excep, const std::function<void()>& body) {
    try {
        body();
        return com::S_OK;
    } catch (const toolkit::GestureRefused& e) {
        return fail(excep, kRefused, e.what());
    } catch (const toolkit::DialogLeftOpen& e) {
        // DialogLeftOpen travels as its caption and class name joined by a newline.
        return fail(excep, kLeftOpen, e.caption() + "\n" + e.className());
    } catch (const SessionStopped& e) {
        return fail(excep, kStopped, e.what());
    } catch (const std::exception& e) {
        return fail(excep, kFailed, e.what());
    } catch (...) {
        return fail(excep, kFailed, "an unknown exception");
    }
}

void rethrow(com::HRESULT hr, const com::ExcepInfo& excep) {
    if (excep.source == kRefused) throw toolkit::GestureRefused(excep.description);
    if (excep.source == kStopped) throw SessionStopped();
    if (excep.source == kLeftOpen) {
        // Splitting at the last newline lets a caption that contains newlines round-trip, provided
        // the class name has none. Text without a newline falls through to runtime_error.
        const auto nl = excep.description.rfind('\n');
        if (nl != std::string::npos)
            throw toolkit::DialogLeftOpen(excep.description.substr(0, nl), excep.description.substr(nl + 1));
    }
    // Other kinds, including "exception", keep their text. Only when there is no text does the
    // message show the HRESULT, as 0x followed by eight hex digits.
    if (!excep.description.empty()) throw std::runtime_error(excep.description);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    throw std::runtime_error(std::string("a forwarded dialog call failed (") + code + ")");
}

com::Variant call(com::IDispatch& target, com::DispId id, std::vector<com::Variant> args) {
    com::Variant result;
    com::ExcepInfo excep;
    // positional takes args in declaration order, the same order the callee reads back through
    // inDeclarationOrder.
    const com::HRESULT hr = target.Invoke(id, com::DispParams::positional(std::move(args)), &result, &excep);
    if (com::Failed(hr)) rethrow(hr, excep);
    return result;
}

// Unlike intArg, this reader passes an empty Variant on to asString.
std::string textArg(const std::vector<com::Variant>& args, std::size_t i) {
    if (i >= args.size()) throw std::invalid_argument("argument " + std::to_string(i + 1) + " is missing");
    return args[i].asString();
}

std::int32_t intArg(const std::vector<com::Variant>& args, std::size_t i) {
    return argAt(args, i).asInt();
}

std::vector<std::string> listArg(const std::vector<com::Variant>& args, std::size_t i) {
    if (i >= args.size()) throw std::invalid_argument("argument " + std::to_string(i + 1) + " is missing");
    return args[i].asStringList();
}

// Besides being present, the argument must yield a non-null dispatch object.
std::shared_ptr<com::IDispatch> objectArg(const std::vector<com::Variant>& args, std::size_t i) {
    auto object = argAt(args, i).asDispatch();
    if (!object) throw std::invalid_argument("argument " + std::to_string(i + 1) + " is not an object");
    return object;
}

com::Variant optionalText(const std::optional<std::string>& text) {
    return text ? com::Variant::fromString(*text) : com::Variant();
}

// Only an empty Variant means nothing, so an empty string arrives as a present value.
std::optional<std::string> optionalTextOf(const com::Variant& v) {
    if (v.isEmpty()) return std::nullopt;
    return v.asString();
}

// Buttons travel as their enum values in decimal, and decodeButtons accepts only 0 through Help.
std::vector<std::string> encodeButtons(const std::vector<toolkit::MsgDlgBtn>& buttons) {
    std::vector<std::string> words;
    for (auto b : buttons)
        words.push_back(std::to_string(static_cast<int>(b)));
    return words;
}

std::vector<toolkit::MsgDlgBtn> decodeButtons(const std::vector<std::string>& words) {
    std::vector<toolkit::MsgDlgBtn> buttons;
    Words w(words);
    while (!w.atEnd()) {
        const int n = w.number();
        // Bounding the value means the cast yields only declared buttons; for example, "-1"
        // throws.
        if (n < 0 || n > static_cast<int>(toolkit::MsgDlgBtn::Help))
            throw std::invalid_argument("no message box button " + std::to_string(n));
        buttons.push_back(static_cast<toolkit::MsgDlgBtn>(n));
    }
    return buttons;
}

std::vector<std::string> encodePopupItems(const std::vector<toolkit::PopupItemInfo>& items) {
    std::vector<std::string> words;
    for (const auto& item : items) {
        words.push_back(item.caption);
        words.push_back(flag(item.enabled));
        words.push_back(flag(item.isDefault));
        words.push_back(flag(item.visible));
    }
    return words;
}

// Each item takes exactly four words, so a trailing partial item throws when Words runs out.
std::vector<toolkit::PopupItemInfo> decodePopupItems(const std::vector<std::string>& words) {
    std::vector<toolkit::PopupItemInfo> items;
    Words w(words);
    while (!w.atEnd()) {
        toolkit::PopupItemInfo item;
        item.caption = w.text();
        item.enabled = w.flag();
        item.isDefault = w.flag();
        item.visible = w.flag();
        items.push_back(std::move(item));
    }
    return items;
}

// The layout is: caption, class name, modal, enabled and control count, then for each control four
// texts, six flags, checked, group, columns, items, row count and rows. decodeDescription reads
// exactly this order.
std::vector<std::string> encodeDescription(const toolkit::FormDescription& d) {
    std::vector<std::string> out = {d.caption, d.className, flag(d.modal), flag(d.enabled),
                                    std::to_string(d.controls.size())};
    for (const auto& c : d.controls) {
        for (const std::string* text : {&c.name, &c.caption, &c.kind, &c.value})
            out.push_back(*text);
        for (bool b : {c.enabled, c.visible, c.focused, c.readOnly, c.isDefault, c.isCancel})
            out.push_back(flag(b));
        putOptional(out, checkedText(c.checked));
        out.push_back(c.group);
        putList(out, c.columns);
        putList(out, c.items);
        out.push_back(std::to_string(c.rows.size()));
        for (const auto& r : c.rows) {
            putList(out, r.texts);
            putOptional(out, checkedText(r.checked));
            out.push_back(std::to_string(r.image));
            out.push_back(flag(r.selected));
            out.push_back(std::to_string(r.level));
            putList(out, r.pickList);
            out.push_back(flag(r.readOnly));
            out.push_back(flag(r.ellipsis));
            putOptional(out, r.editing);
        }
    }
    return out;
}

toolkit::FormDescription decodeDescription(const std::vector<std::string>& words) {
    Words w(words);
    toolkit::FormDescription d;
    d.caption = w.text();
    d.className = w.text();
    d.modal = w.flag();
    d.enabled = w.flag();
    for (std::size_t n = w.count(); n > 0; --n) {
        toolkit::ControlDescription c;
        for (std::string* text : {&c.name, &c.caption, &c.kind, &c.value})
            *text = w.text();
        for (bool* b : {&c.enabled, &c.visible, &c.focused, &c.readOnly, &c.isDefault, &c.isCancel})
            *b = w.flag();
        c.checked = checkedOf(w.optional());
        c.group = w.text();
        c.columns = w.list();
        c.items = w.list();
        // Rows are nested inside their control, and each row's fields are read in the order
        // encodeDescription writes them.
        for (std::size_t rows = w.count(); rows > 0; --rows) {
            toolkit::RowDescription r;
            r.texts = w.list();
            r.checked = checkedOf(w.optional());
            r.image = w.number();
            r.selected = w.flag();
            r.level = w.number();
            r.pickList = w.list();
            r.readOnly = w.flag();
            r.ellipsis = w.flag();
            r.editing = w.optional();
            c.rows.push_back(std::move(r));
        }
        d.controls.push_back(std::move(c));
    }
    // Leftover words mean the two sides disagree on the layout, so the description is refused
    // rather than having its tail ignored.
    if (!w.atEnd()) throw std::invalid_argument("a forwarded description carries more than it declares");
    return d;
}

} // namespace orvex::toolkit_relay
