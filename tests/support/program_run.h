#pragma once
// Runs the game's own binary as a player or a script would, and keeps what it printed: for the
// end-to-end tests of the command line. The environment is inherited (the test programs put SDL on
// its dummy drivers before main).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testutil {

struct ProgramRun {
    int exitCode = -1;  // 128 + the signal for a program killed by one
    std::string out;
    std::string err;

    // Lines of stderr that are not the program's info lines ("[info] ...").
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < err.size()) {
            size_t end = err.find('\n', start);
            if (end == std::string::npos) end = err.size();
            std::string line = err.substr(start, end - start);
            if (!line.empty() && line.rfind("[info]", 0) != 0) lines.push_back(std::move(line));
            start = end + 1;
        }
        return lines;
    }
};

// `binary` with `args`, run to its end; stdout and stderr go through files in `scratch`.
inline ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                             const std::filesystem::path& scratch) {
    ProgramRun run;
    const std::string outFile = (scratch / "run.out").string();
    const std::string errFile = (scratch / "run.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

}  // namespace testutil
