// Panel gestures: the control panel's events (open, instantiate, start, link, right-clicks, locate, raise)
// fired through the panel component's communicator as a person's clicks and drops would fire them.
#include "platform/com/error_info.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/gestures.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

namespace {

constexpr std::int32_t kX = 120, kY = 80; // where the right-click happens; only popups use it

// The panel's nodes named by a gesture; a name the panel does not show refuses the gesture.
std::int32_t panelModel(const panelctl::objetoEventos& comm, const std::string& name) {
    // A missing model throws GestureRefused, which performPanel passes on to its caller unchanged.
    auto id = comm.modelId(name);
    if (!id) throw toolkit::GestureRefused("the panel shows no model \"" + name + "\"");
    return *id;
}

panelctl::SpaceNode panelSpace(const panelctl::objetoEventos& comm, std::int32_t modelId,
                               const std::string& name) {
    // The space is looked up within the model's id; a missing one refuses the gesture.
    auto s = comm.findSpace(modelId, name);
    if (!s) throw toolkit::GestureRefused("the panel shows no object space \"" + name + "\" in that model");
    return *s;
}

panelctl::ObjectNode panelObject(const panelctl::objetoEventos& comm, std::int32_t modelId,
                                 const std::string& spaceName, const std::string& name) {
    // Objects are found by name within the named space of that model.
    auto o = comm.findObject(modelId, spaceName, name);
    if (!o)
        throw toolkit::GestureRefused("the panel shows no object \"" + name + "\" in space \"" + spaceName +
                                      "\"");
    return *o;
}

// The argument block of a raised event: positional arguments in declaration order, named ones first in the
// block; a by-reference boolean points into `slots`, one slot per argument.
com::DispParams raiseParams(const std::vector<RaiseArg>& args, std::vector<com::VariantBool>& slots) {
    // Named and positional arguments are collected apart, each keeping the order of args.
    std::vector<com::Variant> positional, named;
    com::DispParams block;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        com::Variant v;
        switch (a.kind) {
        case RaiseArg::Kind::Int:
            v = com::Variant::fromInt(a.intValue);
            break;
        case RaiseArg::Kind::String:
            v = com::Variant::fromString(a.text);
            break;
        case RaiseArg::Kind::Bool:
            v = com::Variant::fromBool(a.boolValue);
            break;
        case RaiseArg::Kind::BoolRef:
            // slots is indexed by the argument's place and sized by the caller to args.size(), so
            // the pointer stays valid while the caller keeps slots unresized; the event can write
            // its answer there.
            slots[i] = com::toVariantBool(a.boolValue);
            v = com::Variant::byRefBool(&slots[i]);
            break;
        }
        if (a.named) {
            named.push_back(v);
            block.namedArgs.push_back(*a.named);
        } else {
            positional.push_back(v);
        }
    }
    // Named arguments come first, then the positional ones reversed, matching the DISPPARAMS
    // layout. For args (a, named b, c) the block is b, c, a, with namedArgs holding only b's
    // entry.
    block.args = named;
    block.args.insert(block.args.end(), positional.rbegin(), positional.rend());
    return block;
}

} // namespace

// Refusals, a stopped session and a dialog left open propagate. Any other exception, such as
// std::stoi rejecting a locate index, is recorded as an error and a problem unless the session has
// stopped, and the gesture ends.
void Session::performPanel(const Gesture& g) {
    com::HRESULT hr = com::S_OK;
    try {
        hr = firePanelEvent(g);
    } catch (const toolkit::GestureRefused&) {
        throw;
    } catch (const SessionStopped&) {
        throw;
    } catch (const toolkit::DialogLeftOpen&) {
        throw;
    } catch (const std::exception& e) {
        if (!stopped_) {
            const std::string text = "panel event failed: " + std::string(e.what());
            transcript_.error(text);
            noteProblem(text);
        }
        return;
    }
    // A failing result is reported with its hex code and any error description.
    // DISP_E_MEMBERNOTFOUND is the exception and counts as no failure.
    if (com::Failed(hr) && hr != com::DISP_E_MEMBERNOTFOUND && !stopped_) {
        std::string text = "panel event failed (" + hresultHex(hr) + ")";
        if (auto info = com::takeErrorInfo()) text += ": " + info->description;
        transcript_.error(text);
        noteProblem(text);
    }
}

com::HRESULT Session::firePanelEvent(const Gesture& g) {
    auto comm = impl_->communicator;
    // Without the communicator every panel gesture is refused, including the link gestures handed
    // to fireLinkEvent below.
    if (!comm) throw toolkit::GestureRefused("the control panel's communicator does not exist");
    auto& ev = comm->events();
    const std::string& s = g.sub;
    if (s == "open") return ev.openModel(panelModel(*comm, g.args[0]));
    // Both take the class name in args[0] and its model in args[1]. The model is resolved first,
    // so its refusal comes before the class's.
    if (s == "instantiate" || s == "rightclick class") {
        const auto m = panelModel(*comm, g.args[1]);
        auto c = comm->findClass(m, g.args[0]);
        if (!c)
            throw toolkit::GestureRefused("the panel shows no class \"" + g.args[0] + "\" in model \"" +
                                          g.args[1] + "\"");
        return s == "instantiate" ? ev.instantiateClass(c->id, m)
                                  : ev.rightClickClass(c->id, c->label, kX, kY, m);
    }
    if (s == "start" || s == "rightclick space") {
        const auto m = panelModel(*comm, g.args[1]);
        const auto sp = panelSpace(*comm, m, g.args[0]);
        // Only the space's name, not the node, is passed to the event.
        return s == "start" ? ev.startSpace(sp.name, m) : ev.rightClickSpace(sp.name, kX, kY, m);
    }
    if (s == "recompile") return ev.recompileModel(panelModel(*comm, g.args[0]));
    if (s == "rightclick model") return ev.rightClickModel(panelModel(*comm, g.args[0]), g.args[0], kX, kY);
    if (s == "rightclick object") {
        const auto m = panelModel(*comm, g.args[2]);
        // The space is looked up only so that a missing space is refused with its own message
        // before the object lookup runs.
        panelSpace(*comm, m, g.args[1]);
        const auto o = panelObject(*comm, m, g.args[1], g.args[0]);
        return ev.rightClickObject(o.id, o.text, kX, kY, g.args[1], m);
    }
    if (s == "close") return ev.closePanel();
    if (s == "link" || s == "rightclick link") return fireLinkEvent(g);
    if (s == "locate") {
        const auto snap = comm->snapshot();
        auto m = snap.messagesModel();
        if (!m) throw toolkit::GestureRefused("the panel shows no messages");
        // args[0] is the message index, passed with the model id the snapshot gives for the
        // messages.
        return ev.locateMessage(std::stoi(g.args[0]), *m);
    }
    if (s == "help") return ev.help();
    if (s == "raise") {
        // There is one slot per raise argument, each initialised false and read back after the
        // event.
        std::vector<com::VariantBool> slots(g.raiseArgs.size(), com::VARIANT_FALSE);
        // Only for dispatch id 19 is each by-reference boolean's value after the event recorded as
        // a drop answer.
        const com::HRESULT hr = ev.raise(g.dispId, raiseParams(g.raiseArgs, slots));
        for (std::size_t i = 0; i < g.raiseArgs.size(); ++i)
            if (g.raiseArgs[i].kind == RaiseArg::Kind::BoolRef && g.dispId == 19)
                transcript_.drop(slots[i] != 0);
        return hr;
    }
    // An unrecognised sub fires nothing and reports success.
    return com::S_OK;
}

com::HRESULT Session::fireLinkEvent(const Gesture& g) {
    auto& comm = *impl_->communicator;
    auto& ev = comm.events();
    // args holds, in order, the other object, the role, the owning object, the space and the
    // model.
    const auto m = panelModel(comm, g.args[4]);
    const std::string& spaceName = g.args[3];
    panelSpace(comm, m, spaceName);
    const auto owner = panelObject(comm, m, spaceName, g.args[2]);
    if (g.sub == "link") {
        const auto o = panelObject(comm, m, spaceName, g.args[0]);
        auto role = comm.findRole(m, spaceName, owner.id, g.args[1]);
        if (!role)
            throw toolkit::GestureRefused("object \"" + g.args[2] + "\" shows no role \"" + g.args[1] + "\"");
        // The drop is offered with dragOver first and its answer is recorded. A refused drop
        // returns S_OK without linking, so it is not reported as a failure.
        const auto answer = ev.dragOver("Objeto", o.id, o.name(), "Rol", role->associationId, g.args[1],
                                        owner.id, m, spaceName);
        transcript_.drop(answer.allowed);
        if (!answer.allowed) return com::S_OK;
        return ev.linkObjects(o.id, owner.id, role->associationId, g.args[1]);
    }
    // For a right-click, the link is found by the owner, the role and the linked object's name in
    // args[0].
    auto link = comm.findLink(m, spaceName, owner.id, g.args[1], g.args[0]);
    if (!link)
        throw toolkit::GestureRefused("object \"" + g.args[2] + "\" shows no link to \"" + g.args[0] +
                                      "\" under role \"" + g.args[1] + "\"");
    return ev.rightClickLink(link->linkedId, owner.id, link->associationId, kX, kY, spaceName, m, g.args[1]);
}

} // namespace orvex::app
