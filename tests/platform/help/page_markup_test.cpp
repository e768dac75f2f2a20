// The help pages as documents: each one well-formed markup that stands on its own (no outside resources,
// every link to a page and anchor of the folder), the messages page naming every code the add-in reports,
// and the plain-text form the terminal shows.
#include "model/diagnostic_catalogue.hpp"
#include "platform/help/help_pages.hpp"
#include "platform/help/markup.hpp"
#include "space/codigos_ejecucion.hpp"
#include "support/paths.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>
#include <vector>

namespace orvex::help {
namespace {

std::filesystem::path helpFolder() {
    return orvex::test::sourceDir() / "resources" / "help" / "Orvex.chm";
}

std::vector<std::filesystem::path> pages() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(helpFolder()))
        if (e.path().extension() == ".htm") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Parses text as XML; empty when it is well formed, else the parser's complaint. The parser passes entity
// references it does not know through as text, so a reference other than the five XML ones is refused here:
// a page that used `&nbsp;` would not stand on its own as XML.
std::string xmlProblem(const std::string& text) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype,
                                        pugi::encoding_utf8);
    if (!result) return "offset " + std::to_string(result.offset) + ": " + result.description();
    if (std::string(doc.document_element().name()) != "html") return "the root element is not html";
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        const auto end = text.find(';', at);
        const std::string name = end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
        static const std::set<std::string> known = {"amp", "lt", "gt", "quot", "apos"};
        if (!name.empty() && name[0] != '#' && !known.contains(name))
            return "undefined entity &" + name + ";";
    }
    return {};
}

TEST(HelpMarkup, TheWellFormednessCheckCatchesBrokenMarkup) {
    EXPECT_EQ(xmlProblem("<!DOCTYPE html><html><body><p>a &amp; b</p></body></html>"), "");
    for (const char* bad : {"<html><body><p>sin cerrar</body></html>", "<html><body>&nbsp;</body></html>",
                            "<html><body><br></body></html>", "<html><p a=1></p></html>", "<p></p>"}) {
        EXPECT_NE(xmlProblem(bad), "") << bad;
    }
}

TEST(HelpMarkup, EveryPageIsWellFormedSpanishAndSelfContained) {
    const auto all = pages();
    ASSERT_GE(all.size(), 17u);
    for (const auto& p : all) {
        const std::string name = p.filename().string();
        SCOPED_TRACE(name);
        const std::string text = readHelpPage(p).value_or("");
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_EQ(xmlProblem(text), "");

        int h1 = 0;
        bool spanish = false, utf8 = false, title = false;
        std::set<std::string> ids;
        for (const auto& t : readMarkup(text)) {
            if (t.kind != MarkupToken::Kind::StartTag) continue;
            if (t.name == "h1") ++h1;
            if (t.name == "title") title = true;
            if (t.name == "script" || t.name == "iframe" || t.name == "object" || t.name == "embed")
                ADD_FAILURE() << "<" << t.name << "> in " << name;
            for (const auto& [attr, value] : t.attributes) {
                if (t.name == "html" && attr == "lang") spanish = value == "es";
                if (t.name == "meta" && attr == "charset") utf8 = value == "utf-8";
                if (attr == "id") {
                    EXPECT_TRUE(ids.insert(value).second) << "id " << value << " twice";
                }
                if (attr != "href" && attr != "src") continue;
                // Links stay inside the folder: relative, no scheme, no absolute path.
                EXPECT_EQ(value.find(':'), std::string::npos) << value;
                EXPECT_NE(value.rfind('/', 0), 0u) << value;
                EXPECT_EQ(value.find(".."), std::string::npos) << value;
                const std::string file = value.substr(0, value.find('#'));
                const std::string anchor =
                    value.find('#') == std::string::npos ? "" : value.substr(value.find('#') + 1);
                const auto target = file.empty() ? p : helpFolder() / file;
                // A link names the file exactly, as a browser on a case-sensitive file system needs it.
                ASSERT_TRUE(std::filesystem::is_regular_file(target)) << value;
                if (!anchor.empty()) {
                    EXPECT_TRUE(hasElementWithId(readHelpPage(target).value_or(""), anchor)) << value;
                }
            }
        }
        EXPECT_EQ(h1, 1);
        EXPECT_TRUE(title);
        EXPECT_TRUE(spanish);
        EXPECT_TRUE(utf8);
    }
}

TEST(HelpMarkup, TheMessagesPageExplainsEveryCodeTheAddinReports) {
    std::set<std::string> codes;
    for (const auto& entrada : model::kCatalogoDiagnosticos)
        if (!entrada.codigo.empty()) codes.insert(std::string(entrada.codigo));
    codes.insert(std::string(model::kCodigoRelacionFueraDelModelo));
    for (const auto& c : space::kCodigosEjecucion)
        codes.insert(c.codigo);
    ASSERT_EQ(codes.size(), 23u + 9u); // CM0001 to CM0024 without CM0023, and the nine execution codes

    const auto page = resolveHelpTopic(helpFolder(), "/mensajesdecompilación.htm");
    ASSERT_TRUE(page.has_value());
    const std::string markup = readHelpPage(page->file).value_or("");
    const std::string text = markupToText(markup);
    for (const auto& code : codes) {
        EXPECT_TRUE(hasElementWithId(markup, code)) << code;
        // The code's row: the code, its severity, its text and what to do, on one line of the text form.
        const auto at = text.find("\n" + code + " | ");
        ASSERT_NE(at, std::string::npos) << code;
        const std::string row = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        EXPECT_GT(row.size(), 60u) << row;
    }
    EXPECT_EQ(text.find("CM0023 |"), std::string::npos);
}

TEST(HelpMarkup, EntitiesAreDecoded) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a &amp; b", "a & b"},
        {"&lt;Cliente&gt;", "<Cliente>"},
        {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
        {"&#233;&#xE9;&#XE9;", "ééé"},
        {"&#160;", "\xC2\xA0"},
        {"&nbsp;", "\xC2\xA0"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&desconocida; & &#0; &#xD800; &#;", "&desconocida; & &#0; &#xD800; &#;"},
        {"&amp", "&amp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeEntities(c.in), c.out) << c.in;
}

TEST(HelpMarkup, PlainTextPutsHeadingsItemsAndRowsOnTheirOwnLines) {
    struct Case {
        const char* markup;
        const char* text;
    };
    const Case cases[] = {
        {"<html><head><title>T</title><style>p{}</style></head><body><h1>Título</h1><p>Uno\n   "
         "dos</p></body></html>",
         "Título\nUno dos\n"},
        {"<p>antes</p><h2 id=\"x\">Sección</h2><p>después</p>", "antes\n\nSección\ndespués\n"},
        {"<ul><li>uno</li><li>dos <b>fuerte</b></li></ul>", "- uno\n- dos fuerte\n"},
        {"<ul><li>a<ul><li>b</li></ul></li></ul>", "- a\n  - b\n"},
        {"<dl><dt>Nombre:</dt><dd>El nombre.</dd></dl>", "Nombre:\n  El nombre.\n"},
        {"<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>x &lt; y</td></tr></table>",
         "A | B\n1 | x < y\n"},
        {"uno<br/>dos<br />tres", "uno\ndos\ntres\n"},
        {"<!-- nota --><p>a</p><script>x()</script>", "a\n"},
        {"<p>a < b y c > d</p>", "a < b y c > d\n"},
        {"<p title='a>b'>c</p>", "c\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markupToText(c.markup), c.text) << c.markup;
}

TEST(HelpMarkup, IdsAreFoundExactlyInAnyQuotingAndNowhereElse) {
    const std::string m = "<h2 id=\"Uno\">x</h2><p id='Dos'>y</p><div ID=Tres></div><p>id=\"Cuatro\"</p>"
                          "<a href=\"#Cinco\" data-id=\"Seis\">z</a><!-- <p id=\"Siete\"/> -->";
    EXPECT_TRUE(hasElementWithId(m, "Uno"));
    EXPECT_TRUE(hasElementWithId(m, "Dos"));
    EXPECT_TRUE(hasElementWithId(m, "Tres"));
    for (const char* absent : {"uno", "Cuatro", "Cinco", "Seis", "Siete", ""})
        EXPECT_FALSE(hasElementWithId(m, absent)) << absent;
}

} // namespace
} // namespace orvex::help
