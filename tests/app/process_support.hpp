#pragma once
// Running the built `orvex` program as a separate process, as a shell or a script would: its exit status,
// standard output and standard error, with chosen environment variables.
#include "app_test_support.hpp"

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvex::app::testing {

inline std::filesystem::path orvexProgram() {
    return ORVEX_PROGRAM;
}

// Runs orvex with args; env entries override (or, with an empty value and unset true, remove) variables.
// stdin is /dev/null unless input is given.
inline CliResult runProcess(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env = {},
                            const std::string& input = "") {
    const auto dir = orvex::test::freshTempDir();
    const auto outFile = dir / "stdout", errFile = dir / "stderr", inFile = dir / "stdin";
    writeFile(inFile, input);

    std::vector<std::string> argStore{orvexProgram().string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (env.count(name) == 0) envStore.push_back(entry);
    }
    for (const auto& [name, value] : env)
        envStore.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    CliResult r;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return r;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readAll(outFile);
    r.err = readAll(errFile);
    return r;
}

} // namespace orvex::app::testing
