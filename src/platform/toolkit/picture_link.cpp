/*
 * Constructors for Picture and LinkLabel plus the process-wide browser hook: Click passes the
 * address to openUrl, which calls the installed UrlOpener or, when none is set, appends it to the
 * list openedUrls reads.
 */
#include "platform/toolkit/picture_link.hpp"

namespace orvex::toolkit {

namespace {

std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}

UrlOpener& opener() {
    static UrlOpener o;
    return o;
}

} // namespace

Picture::Picture(Form& owner, std::string name, std::string image, std::string description, GroupBox* parent)
    : Control(owner, std::move(name), std::move(description), parent), image_(std::move(image)) {}

LinkLabel::LinkLabel(Form& owner, std::string name, std::string caption, std::string url, GroupBox* parent)
    : Control(owner, std::move(name), std::move(caption), parent), url_(std::move(url)) {}

bool LinkLabel::Click() {
    if (!IsShowing() || !IsEnabledInContext() || !Owner().Enabled()) return false;
    Form::InputScope scope(Owner());
    openUrl(url_);
    // Set only after openUrl returns, so an opener that throws leaves the link unvisited.
    visited_ = true;
    return true;
}

void setUrlOpener(UrlOpener o) {
    opener() = std::move(o);
}

void openUrl(const std::string& url) {
    if (opener())
        opener()(url);
    else
        opened().push_back(url);
}

const std::vector<std::string>& openedUrls() {
    return opened();
}

void clearOpenedUrls() {
    opened().clear();
}

} // namespace orvex::toolkit
