// `orvex run --addin-process COMMAND`: when the add-in's process cannot be started, ends before it is ready,
// never connects, or goes away in the middle of the run, the run ends with a clear message and a non-zero
// exit, without a hang, and the repository file is left as it was.
#include "app_test_support.hpp"
#include "platform/host_relay/client.hpp"
#include "platform/session_services/members.hpp"

#include <sys/stat.h>
#include <thread>

namespace orvex::app::testing {
namespace {

class AddinProcessFailureTest : public AppTest {};

TEST_F(AddinProcessFailureTest, AProcessThatIsNeverReadyEndsTheRunWithAMessage) {
    const std::string before = readAll(repo);
    const auto script = writeFile(dir / "s.orvexs", "select package Tienda\nshow package Tienda\n");
    struct Case {
        const char* what;
        std::string command;
        std::string message;
    };
    const Case cases[] = {
        {"no such program", "/nonexistent/orvex-addin-host",
         "cannot start \"/nonexistent/orvex-addin-host\""},
        {"a process that ends at once", "false", "ended before it connected (exit code 1)"},
        {"a process that never connects", "sh -c \"exec sleep 30\"", "did not connect within 1 s"},
        {"an unclosed quote", "\"sleep 30", "a quote is not closed"},
        {"an empty command", "  ", "needs a command"},
    };
    for (const auto& c : cases) {
        const CliResult r =
            cli({"run", "--addin-process", c.command, "--addin-wait", "1", repo.string(), script.string()});
        EXPECT_NE(r.code, kExitOk) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.out.find("show package"), std::string::npos) << c.what << ": " << r.out;
        EXPECT_EQ(readAll(repo), before) << c.what;
    }
}

// A peer of our own making: a shell that tells the test where the ready file is and waits on a pipe; the test
// connects as the add-in's process would, says it is ready, and goes away at the add-in's first call.
TEST_F(AddinProcessFailureTest, AProcessThatGoesAwayEndsTheRunWithAMessage) {
    const std::string before = readAll(repo);
    const auto where = dir / "where", fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string command =
        "sh -c \"printf %s \\\"\\$1\\\" > '" + where.string() + "'; read x < '" + fifo.string() + "'\"";
    std::string peerProblem;
    std::thread peer([&] {
        for (int k = 0; k < 400 && !std::filesystem::exists(where); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        try {
            // The add-in: its first call closes the connection.
            struct Vanishing : com::IDispatch {
                std::shared_ptr<host_relay::Client>* client = nullptr;
                com::HRESULT Invoke(com::DispId, const com::DispParams&, com::Variant*,
                                    com::ExcepInfo*) override {
                    (*client)->close();
                    return com::S_OK;
                }
            };
            auto addin = std::make_shared<Vanishing>();
            std::string path;
            for (int k = 0; k < 400 && path.empty(); ++k) {
                path = readAll(where);
                if (path.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            auto client = host_relay::Client::connect(host_relay::readEndpointFile(path), addin);
            addin->client = &client;
            com::ExcepInfo excep;
            client->root()->Invoke(session_services::kReady, {}, nullptr, &excep);
            try {
                client->serve();
            } catch (const host_relay::RelayError&) {
                // Its own close ends its serving.
            }
        } catch (const std::exception& e) {
            peerProblem = e.what();
        }
        std::ofstream(fifo) << "done\n"; // the shell ends
    });
    const auto script = writeFile(dir / "s.orvexs", "select package Tienda\nshow package Tienda\n");
    const CliResult r =
        cli({"run", "--addin-process", command, "--addin-wait", "20", repo.string(), script.string()});
    peer.join();
    EXPECT_EQ(peerProblem, "");
    EXPECT_EQ(r.code, kExitToolFailed) << r.out << r.err;
    EXPECT_NE(r.out.find("the add-in's process is gone"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("the add-in's process is gone"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("show package"), std::string::npos) << r.out; // the run stopped there
    EXPECT_EQ(readAll(repo), before);
}

} // namespace
} // namespace orvex::app::testing
