// `orvex shell` on a pseudo-terminal, as a person uses it: Ctrl-C drops the line being typed, or closes the
// dialog in progress, and the session goes on; only quit (or Ctrl-D) ends it.
#include "process_support.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>

namespace orvex::app::testing {
namespace {

class Terminal {
public:
    Terminal(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        std::vector<std::string> store{orvexProgram().string()};
        store.insert(store.end(), args.begin(), args.end());
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            for (const auto& [k, v] : env)
                ::setenv(k.c_str(), v.c_str(), 1);
            ::setenv("TERM", "dumb", 1);
            std::vector<char*> argv;
            for (auto& a : store)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0; }

    void type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads until `text` has appeared after what was already consumed; false if the program stops first (or
    // nothing arrives for a long while, so that a broken shell fails the test instead of hanging it).
    bool waitFor(const std::string& text) {
        while (true) {
            const auto at = seen_.find(text, consumed_);
            if (at != std::string::npos) {
                consumed_ = at + text.size();
                return true;
            }
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 30000) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, static_cast<std::size_t>(n));
        }
    }

    int exitCode() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& seen() const { return seen_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string seen_;
    std::size_t consumed_ = 0;
};

TEST_F(AppTest, CtrlCInTheShellDropsTheLineAndKeepsTheSession) {
    Terminal t({"shell", repo.string()}, {{"ORVEX_REGISTRY", (dir / "registry").string()}});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    // A half-typed line is dropped: it is never performed.
    t.type("select package Nada");
    ASSERT_TRUE(t.waitFor("Nada"));
    t.type("\x03");
    ASSERT_TRUE(t.waitFor("^C")) << t.seen();
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    // Ctrl-C on an empty line at the prompt changes nothing either.
    t.type("\x03");
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    // The session is alive: a dialog opens, and Ctrl-C on its empty prompt closes it as Escape would.
    t.type("select package Tienda\r");
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    t.type("menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\r");
    ASSERT_TRUE(t.waitFor("Compilar Paquete> ")) << t.seen();
    t.type("\x03");
    ASSERT_TRUE(t.waitFor("dialog closed \"Compilar Paquete\" (TCompilar) -> Cancel")) << t.seen();
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    t.type("show panel\r");
    ASSERT_TRUE(t.waitFor("show panel")) << t.seen();
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    t.type("quit\r");
    EXPECT_EQ(t.exitCode(), 0) << t.seen();
    EXPECT_EQ(t.seen().find("refused"), std::string::npos) << t.seen();
}

TEST_F(AppTest, CtrlDEndsTheShell) {
    Terminal t({"shell", repo.string()}, {{"ORVEX_REGISTRY", (dir / "registry").string()}});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("orvex> ")) << t.seen();
    t.type("\x04");
    EXPECT_EQ(t.exitCode(), 0) << t.seen();
}

} // namespace
} // namespace orvex::app::testing
