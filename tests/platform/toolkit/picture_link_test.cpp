// The picture and the link label: what text front ends show for them, and a link followed by a click.
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/picture_link.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

class AboutLike : public Form {
public:
    AboutLike() : Form("Acerca de", "TAboutLike") {
        banner = &Add<Picture>("Banner", "banner.svg", "Un rectángulo azul");
        Add<Label>("Fecha:");
        link = &Add<LinkLabel>("lnkSitio", "Sitio web", "https://orvex.example.org/");
        other = &Add<LinkLabel>("lnkOtro", "Otro sitio", "https://orvex.example.org/otro/");
        Add<Button>("Cerrar", "Cerrar").SetModalResult(ModalResult::Ok);
    }
    Picture* banner = nullptr;
    LinkLabel* link = nullptr;
    LinkLabel* other = nullptr;
};

class PictureLink : public ::testing::Test {
protected:
    void SetUp() override { clearOpenedUrls(); }
    void TearDown() override {
        setUrlOpener(nullptr);
        clearOpenedUrls();
    }
};

TEST_F(PictureLink, TextFrontEndsShowThePictureAndTheLinkAsText) {
    AboutLike form;
    const std::string text = formatDescription(describe(form));
    EXPECT_NE(text.find("  picture Banner \"Un rectángulo azul\" = \"banner.svg\"\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  link lnkSitio \"Sitio web\" = \"https://orvex.example.org/\"\n"),
              std::string::npos)
        << text;
    const auto d = describe(form);
    EXPECT_EQ(d.controls[2].kind, "link");
    EXPECT_EQ(d.controls[2].checked, false);
    // The label before the link does not name the picture, and the picture takes no focus.
    EXPECT_FALSE(form.banner->CanFocus());
}

TEST_F(PictureLink, AClickOpensTheAddressAndTheLinkTurnsPurple) {
    AboutLike form;
    form.Show();
    EXPECT_STREQ(form.link->Color(), "Blue");
    clickControl(form, "Sitio web"); // by its caption, as a person names it
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://orvex.example.org/"});
    EXPECT_TRUE(form.link->Visited());
    EXPECT_STREQ(form.link->Color(), "Purple");
    EXPECT_FALSE(form.other->Visited());
    EXPECT_STREQ(form.other->Color(), "Blue");
    const std::string text = formatDescription(describe(form));
    EXPECT_NE(text.find("  link lnkSitio \"Sitio web\" (visited) = \"https://orvex.example.org/\""),
              std::string::npos)
        << text;
    EXPECT_EQ(describe(form).controls[2].checked, true);

    // Another browser, installed by a front end, gets the address instead.
    std::vector<std::string> browser;
    setUrlOpener([&](const std::string& url) { browser.push_back(url); });
    clickControl(form, "lnkOtro");
    EXPECT_EQ(browser, std::vector<std::string>{"https://orvex.example.org/otro/"});
    EXPECT_EQ(openedUrls().size(), 1u);
    EXPECT_TRUE(form.other->Visited());
}

TEST_F(PictureLink, ADisabledLinkIsRefusedAndOpensNothing) {
    AboutLike form;
    form.Show();
    form.link->SetEnabled(false);
    EXPECT_THROW(clickControl(form, "lnkSitio"), GestureRefused);
    EXPECT_FALSE(form.link->Click());
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_FALSE(form.link->Visited());
    // A picture is not something to click.
    EXPECT_THROW(clickControl(form, "Banner"), GestureRefused);
}

} // namespace
} // namespace orvex::toolkit
