#pragma once
// Rendering diagrams of fixture repositories held in memory, and the checks every picture must pass.
#include "platform/host/fixture.hpp"
#include "platform/host/repository.hpp"
#include "platform/host/store.hpp"
#include "platform/render/render.hpp"
#include "svg_check.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace orvex::render::testing {

class RenderTest : public ::testing::Test {
protected:
    void load(const std::string& fixture) { repo = host::importFixtureInMemory(fixture); }
    host::Database& db() { return repo->store()->db(); }
    std::int32_t diagram(const std::string& path) {
        auto d = repo->findDiagram(path);
        EXPECT_TRUE(d) << "no diagram " << path;
        return d ? d->DiagramID() : 0;
    }
    std::int32_t element(const std::string& path) {
        auto e = repo->findElement(path);
        EXPECT_TRUE(e) << "no element " << path;
        return e ? e->ElementID() : 0;
    }
    std::int32_t connector(const std::string& from, const std::string& to) {
        auto c = repo->findConnector(element(from), element(to));
        EXPECT_TRUE(c) << "no connector " << from << " -> " << to;
        return c ? c->ConnectorID() : 0;
    }
    // Renders the diagram and checks what every picture must satisfy: well-formed XML, every text inside
    // the canvas, no two texts on top of each other.
    std::unique_ptr<ParsedSvg> render(std::int64_t diagramId, const RenderOptions& options = {}) {
        svgText = renderDiagram(db(), diagramId, options);
        auto svg = parseSvg(svgText);
        EXPECT_TRUE(svg->ok()) << svg->error << "\n" << svgText;
        if (!svg->ok()) return svg;
        for (const auto& t : textsOutsideCanvas(*svg))
            ADD_FAILURE() << "outside the canvas: " << t;
        for (const auto& o : overlappingTexts(*svg))
            ADD_FAILURE() << "texts overlap: " << o;
        return svg;
    }
    std::shared_ptr<host::Repository> repo;
    std::string svgText;
};

} // namespace orvex::render::testing
