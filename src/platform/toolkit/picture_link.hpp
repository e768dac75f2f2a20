#pragma once
// Display controls of an about box: a picture, and a label that is a web link.
//
// Neither has pixels here: a picture is its image file's name and a description that text front ends print in
// its place; a link is its caption and its address. Following a link goes through the browser hook below, so
// tests and front ends decide what "opening in the browser" means.
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <functional>
#include <string>
#include <vector>

namespace orvex::toolkit {

class Picture : public Control {
public:
    // image: the picture's file name, as shipped with the program; description: what the picture shows.
    Picture(Form& owner, std::string name, std::string image, std::string description,
            GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::Picture; }
    const std::string& Image() const { return image_; }
    // The description is the caption: what a text front end prints instead of the picture.
    std::string ValueText() const override { return image_; }

protected:
    bool focusable() const override { return false; }

private:
    std::string image_;
};

// The colours a link is drawn in, by their usual names.
inline constexpr const char* kLinkColor = "Blue";
inline constexpr const char* kVisitedLinkColor = "Purple";

class LinkLabel : public Control {
public:
    LinkLabel(Form& owner, std::string name, std::string caption, std::string url,
              GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::LinkLabel; }

    const std::string& Url() const { return url_; }
    std::string ValueText() const override { return url_; }
    // Whether the link was followed; a followed link is drawn in kVisitedLinkColor.
    bool Visited() const { return visited_; }
    void SetVisited(bool visited) { visited_ = visited; }
    const char* Color() const { return visited_ ? kVisitedLinkColor : kLinkColor; }

    // A person's click: opens the address in the browser and marks the link visited. Refused (false,
    // nothing happens) when the link is disabled or hidden, or its form is disabled.
    bool Click();

private:
    std::string url_;
    bool visited_ = false;
};

// The browser. The default one opens nothing and keeps the addresses it was asked for (openedUrls), which is
// what tests and scripted runs want; a front end may install one that starts a real browser.
using UrlOpener = std::function<void(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const std::string& url);
// The addresses the default browser was asked to open, oldest first; clearOpenedUrls forgets them.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

} // namespace orvex::toolkit
