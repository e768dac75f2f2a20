/*
 * Holds both ends of the session's services. On the add-in's side callSession wraps one
 * IDispatch::Invoke and turns failure into com::ComError, while attachSessionServices builds an
 * Attached object that reads the locale settings, installs a scoped locale, points the process's
 * help viewer at the session and registers a factory for the panel communicator that asks the
 * session for it; dropping the returned pointer undoes all this, and sayReady must come after it.
 * On the session's side SessionServices answers those calls from its settings map, its offered
 * objects and its own help viewer and class factory, and records when Ready has arrived.
 */
#include "platform/session_services/attach.hpp"

#include "interfaces/panel.hpp"
#include "platform/com/error_info.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/panel_relay/panel_relay.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "space/locale_settings.hpp"

#include <optional>

namespace orvex::session_services {

namespace {

// The help the add-in opens is shown by the session.
class ForwardingHelpViewer final : public help::IHelpViewer {
public:
    explicit ForwardingHelpViewer(std::shared_ptr<com::IDispatch> services)
        : services_(std::move(services)) {}
    void display(const std::string& target) override {
        // The target goes to the session as a single string argument; failures in the session come
        // back as com::ComError.
        callSession(*services_, kShowHelp, {com::Variant::fromString(target)});
    }

private:
    std::shared_ptr<com::IDispatch> services_;
};

std::optional<int> number(const std::string& text) {
    // Accepts one to nine ASCII digits with no sign, so the value always fits in an int; anything
    // else gives nullopt.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

struct Attached {
    com::ClassFactory& factory;
    space::LocaleSettings locale;
    // Declared after locale so it is destroyed before it, and emplaced only once every setting has
    // been read.
    std::optional<space::ScopedLocaleSettings> localeScope;

    Attached(const std::shared_ptr<com::IDispatch>& services, com::ClassFactory& f) : factory(f) {
        com::IDispatch& s = *services;
        // Each setting replaces the default only when usable: the separator must be exactly one
        // character and an empty date format is ignored.
        if (auto sep = sessionSetting(s, kDecimalSeparator); sep.size() == 1)
            locale.decimalSeparator = sep[0];
        if (auto format = sessionSetting(s, kShortDateFormat); !format.empty())
            locale.shortDateFormat = format;
        if (auto window = number(sessionSetting(s, kCenturyWindow)))
            locale.twoDigitYearCenturyWindow = *window;
        if (auto today = sessionSetting(s, kToday);
            today.size() == 10 && today[4] == '-' && today[7] == '-') {
            auto y = number(today.substr(0, 4)), m = number(today.substr(5, 2)),
                 d = number(today.substr(8, 2));
            if (y && m && d) locale.today = space::Date{*y, *m, *d};
        }
        localeScope.emplace(locale);
        help::setHelpViewer(std::make_shared<ForwardingHelpViewer>(services));
        factory.registerClass(panelctl::kComunicadorProgId, panel::CLSID_objetoEventos,
                              [services]() -> std::shared_ptr<com::IUnknown> {
                                  return panel_relay::remoteCommunicator(
                                      callSession(*services, kPanelCommunicator).asDispatch());
                              });
    }
    // Undoes the registration and the help viewer; the locale scope is then released with the
    // members.
    ~Attached() {
        factory.unregisterClass(panelctl::kComunicadorProgId);
        help::setHelpViewer(nullptr);
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
};

} // namespace

com::Variant callSession(com::IDispatch& services, Member member, std::vector<com::Variant> args) {
    com::Variant result;
    com::ExcepInfo excep;
    const com::HRESULT hr =
        services.Invoke(member, com::DispParams::positional(std::move(args)), &result, &excep);
    if (com::Failed(hr))
        throw com::ComError(
            hr, std::string("the session's ") + kMemberNames[member] +
                    " failed: " + (excep.description.empty() ? com::hresultToString(hr) : excep.description));
    return result;
}

std::string sessionSetting(com::IDispatch& services, const char* name) {
    return callSession(services, kSetting, {com::Variant::fromString(name)}).asString();
}

std::shared_ptr<void> attachSessionServices(std::shared_ptr<com::IDispatch> services,
                                            com::ClassFactory& factory) {
    return std::make_shared<Attached>(services, factory);
}

void sayReady(com::IDispatch& services) {
    callSession(services, kReady);
}

com::HRESULT SessionServices::GetIDsOfNames(const std::string& name, com::DispId& id) {
    // Exact, case-sensitive match against the names of ids kSetting through kObject; an unknown
    // name sets id to -1.
    for (com::DispId k = kSetting; k <= kObject; ++k)
        if (name == kMemberNames[k]) {
            id = k;
            return com::S_OK;
        }
    id = -1;
    return com::DISP_E_UNKNOWNNAME;
}

com::HRESULT SessionServices::Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                                     com::ExcepInfo* excep) {
    const std::vector<com::Variant> a = params.inDeclarationOrder();
    // Every member reads at most its first argument as a string; with no arguments it is "".
    const std::string first = a.empty() ? std::string() : a[0].asString();
    com::Variant out;
    try {
        switch (id) {
        case kSetting: {
            auto it = settings_.find(first);
            // An unknown setting answers "", the same as an unset one.
            out = com::Variant::fromString(it == settings_.end() ? std::string() : it->second);
            break;
        }
        case kShowHelp:
            help::helpViewer().display(first);
            break;
        case kPanelCommunicator:
            out = com::Variant::fromDispatch(
                panel_relay::expose(com::classFactory().create(panel::CLSID_objetoEventos)));
            break;
        case kReady:
            ready_ = true;
            break;
        case kObject: {
            auto it = offered_.find(first);
            // An unoffered name answers a null dispatch rather than an error.
            out = com::Variant::fromDispatch(it == offered_.end() ? nullptr : it->second);
            break;
        }
        default:
            // An unknown id returns before result is touched.
            return com::DISP_E_MEMBERNOTFOUND;
        }
    } catch (const std::exception& e) {
        // The exception's text becomes the description the add-in's callSession puts in its
        // ComError.
        if (excep != nullptr) *excep = {"orvex session", e.what(), com::E_FAIL};
        return com::DISP_E_EXCEPTION;
    }
    // The result is written only on success, so a failing call leaves the caller's Variant as it
    // was.
    if (result != nullptr) *result = std::move(out);
    return com::S_OK;
}

} // namespace orvex::session_services
