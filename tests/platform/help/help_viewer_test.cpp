/*
 * Tests the help viewer seam. The recording viewer splits each displayed target at its first
 * double colon into file and topic, keeps every request, and forwards each one to its listeners
 * until they are removed. helpTarget builds those targets, and setHelpViewer swaps the viewer that
 * helpViewer returns.
 */
#include "platform/help/help_viewer.hpp"

#include <gtest/gtest.h>

namespace orvex::help {
namespace {

TEST(HelpViewer, RecordsEachRequestSplitAtTheFirstDoubleColon) {
    RecordingHelpViewer viewer;
    std::vector<HelpRequest> heard;
    const int id = viewer.addListener([&](const HelpRequest& r) { heard.push_back(r); });
    // The path contains a space and dots; only the double colon separates the file from the topic.
    viewer.display("C:/dir v1.2/Orvex.chm::/compilación.htm");
    viewer.display("C:/dir/Orvex.chm::/SolucionesdeInconsistencias.htm#Eliminarenlacesobrante");
    // Without a double colon the whole target is the file, and the topic is empty.
    viewer.display("/opt/orvex/Orvex.chm");
    const std::vector<HelpRequest> expected = {
        {"C:/dir v1.2/Orvex.chm::/compilación.htm", "C:/dir v1.2/Orvex.chm", "/compilación.htm"},
        {"C:/dir/Orvex.chm::/SolucionesdeInconsistencias.htm#Eliminarenlacesobrante", "C:/dir/Orvex.chm",
         "/SolucionesdeInconsistencias.htm#Eliminarenlacesobrante"},
        {"/opt/orvex/Orvex.chm", "/opt/orvex/Orvex.chm", ""},
    };
    EXPECT_EQ(viewer.requests(), expected);
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(viewer.removeListener(id));
    viewer.display("x.chm::/a.htm");
    // After removal the listener hears nothing, yet the viewer still records the request.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(viewer.requests().size(), 4u);
}

TEST(HelpViewer, TargetsAreBuiltAsTheViewerExpectsThem) {
    EXPECT_EQ(helpTarget("/d/Orvex.chm", "mensajesdecompilación.htm"),
              "/d/Orvex.chm::/mensajesdecompilación.htm");
    EXPECT_EQ(helpTarget("/d/Orvex.chm", "/a.htm"), "/d/Orvex.chm::/a.htm");
    EXPECT_EQ(helpTarget("/d/Orvex.chm", "propiedadesdeclases.htm#Propiedadesdeclase"),
              "/d/Orvex.chm::/propiedadesdeclases.htm#Propiedadesdeclase");
    // An empty topic gives just the file, with no "::/" appended.
    EXPECT_EQ(helpTarget("/d/Orvex.chm", ""), "/d/Orvex.chm");
}

TEST(HelpViewer, TheInstalledViewerIsTheOneAsked) {
    auto mine = std::make_shared<RecordingHelpViewer>();
    setHelpViewer(mine);
    helpViewer().display("a.chm::/b.htm");
    ASSERT_EQ(mine->requests().size(), 1u);
    EXPECT_EQ(mine->requests()[0].topic, "/b.htm");
    // After null is installed, helpViewer still returns a viewer that can be called, and the old
    // viewer records nothing more.
    setHelpViewer(nullptr);
    helpViewer().display("c.chm");
    EXPECT_EQ(mine->requests().size(), 1u);
}

} // namespace
} // namespace orvex::help
