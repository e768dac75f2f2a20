// `orvex host-relay FILE --ready-file PATH`: serves the repository to one client that presents the token
// written into the ready file, until the client closes; then removes the ready file. Every failure is a
// message and a non-zero exit, with the repository file left as it was.
#include "app_test_support.hpp"
#include "platform/host/repository.hpp"
#include "platform/host_dispatch/adapter.hpp"
#include "platform/host_relay/client.hpp"

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace orvex::app::testing {
namespace {

class HostRelayCommandTest : public AppTest {
protected:
    // Runs the command on a thread; waitForReady() then gives the endpoint file once it is there.
    void start(std::vector<std::string> args) {
        // `args` is captured by value because the thread outlives `start`'s parameter. `result` is
        // written by the thread and is read only after a join.
        server = std::thread([this, args] { result = cli(args); });
    }
    bool waitForReady(const std::filesystem::path& file) {
        // The file is polled every 50 ms, up to 400 times, which is about 20 seconds.
        for (int k = 0; k < 400 && !std::filesystem::exists(file); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::filesystem::exists(file);
    }
    // The join happens here too, so a test that stops at a failed ASSERT does not destroy a
    // joinable `std::thread`, which would call `std::terminate`.
    void TearDown() override {
        if (server.joinable()) server.join();
    }
    std::thread server;
    CliResult result;
};

TEST_F(HostRelayCommandTest, ServesTheFileToTheClientWithTheTokenUntilItCloses) {
    const auto ready = dir / "relay.txt";
    start({"host-relay", repo.string(), "--ready-file", ready.string(), "--wait", "20"});
    ASSERT_TRUE(waitForReady(ready));
    struct stat st {};
    ASSERT_EQ(::stat(ready.c_str(), &st), 0);
    // The ready file must be readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string modelName;
    std::int32_t modelId = 0;
    {
        // The client lives in this block; `close()` ends the single session, and that lets the
        // command return so that `join` below finishes.
        auto client = host_relay::Client::connect(host_relay::readEndpointFile(ready));
        auto host = host_dispatch::adaptRepository(client->root());
        auto model = com::queryInterface<ea::IDualPackage>(host->Models()->GetAt(0));
        ASSERT_TRUE(model);
        modelName = model->Name();
        modelId = model->PackageID();
        EXPECT_EQ(host->GetPackageByID(modelId)->Name(), modelName);
        model->SetNotes("escrito a través del relevo");
        // `Update` sends the changed notes through the relay into the repository file.
        EXPECT_TRUE(model->Update());
        client->close();
    }
    server.join();
    EXPECT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(result.err, "");
    // The ready file is removed once the client has closed.
    EXPECT_FALSE(std::filesystem::exists(ready));
    // The repository is opened directly, without the relay, to confirm the name and the written
    // notes.
    auto direct = host::Repository::open(repo);
    EXPECT_EQ(direct->GetPackageByID(modelId)->Name(), modelName);
    EXPECT_EQ(direct->GetPackageByID(modelId)->Notes(), "escrito a través del relevo");
}

TEST_F(HostRelayCommandTest, FailuresAreAMessageAndLeaveTheFileAsItWas) {
    const std::string before = readAll(repo);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const auto ready = (dir / "relay.txt").string();
    // Bad arguments and missing files exit with `kExitRefused`; a client that never connects exits
    // with `kExitToolFailed` instead.
    const Case cases[] = {
        {"no such repository",
         {"host-relay", (dir / "nada.qeax").string(), "--ready-file", ready},
         kExitRefused,
         "no repository file"},
        {"a ready file in a missing folder",
         {"host-relay", repo.string(), "--ready-file", (dir / "no/such/dir/relay.txt").string()},
         kExitRefused,
         "host relay: cannot create"},
        {"no client within the wait",
         {"host-relay", repo.string(), "--ready-file", ready, "--wait", "1"},
         kExitToolFailed,
         "no client connected within 1 s"},
        {"a wait of zero",
         {"host-relay", repo.string(), "--ready-file", ready, "--wait", "0"},
         kExitRefused,
         "--wait"},
        {"no ready file", {"host-relay", repo.string()}, kExitRefused, "--ready-file"},
    };
    for (const auto& c : cases) {
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // No ready file may remain after any failure, whether or not the command got as far as
        // writing one.
        EXPECT_FALSE(std::filesystem::exists(ready)) << c.what;
        EXPECT_EQ(readAll(repo), before) << c.what;
    }
}

} // namespace
} // namespace orvex::app::testing
