#include "support/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/files.h"
#include "support/poll.h"

extern char** environ;

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void Exec(char* const* argv, char* const* envp, const ChildSetup& setup, int err, int in, int out,
                       const std::vector<int>& ignored) {
  if (setup.ownGroup) setpgid(0, 0);
  dup2(err, 2);
  dup2(in, 0);
  dup2(out, 1);
  if (setup.switchUser && (setgroups(0, nullptr) != 0 || setgid(setup.gid) != 0 || setuid(setup.uid) != 0)) _exit(126);
  if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(126);
  // A background job starts with SIGINT ignored, and an ignored signal
  // survives exec: the child's signals must not depend on that.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int number : kStopSignals) sigaction(number, &action, nullptr);
  action.sa_handler = SIG_IGN;
  for (int number : ignored) sigaction(number, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

bool Subprocess::Start(const std::vector<std::string>& args, const ChildSetup& setup) {
  Reset();
  std::string pattern = (setup.folder.empty() ? std::string("/tmp") : setup.folder) + "/korvella-stderr-XXXXXX";
  const int err = mkostemp(pattern.data(), O_CLOEXEC);
  if (err < 0) return false;
  stderrPath = pattern;
  if (setup.switchUser && fchown(err, setup.uid, setup.gid) != 0) {
    close(err);
    return false;
  }
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (setup.pipes && (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)) {
    close(err);
    return false;
  }
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int outFile = stdoutPath.empty() ? -1
                                         : open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFile >= 0 && setup.switchUser && fchown(outFile, setup.uid, setup.gid) != 0) {
    close(outFile);
    close(err);
    return false;
  }

  std::vector<std::string> env;
  for (const auto& [name, value] : setup.environment) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid = fork();
  if (pid == 0)
    Exec(argv.data(), envp.data(), setup, err, setup.pipes ? in[0] : null,
         setup.pipes    ? out[1]
         : outFile >= 0 ? outFile
                        : null,
         ignoredSignals);
  close(err);
  if (null >= 0) close(null);
  if (outFile >= 0) close(outFile);
  if (setup.pipes) {
    close(in[0]);
    close(out[1]);
    stdinFd = in[1];
    stdoutFd = out[0];
  }
  if (pid < 0) {
    Reset();
    return false;
  }
  return true;
}

bool Subprocess::Running() {
  if (exited || pid <= 0) return false;
  if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
  return !exited;
}

bool Subprocess::WaitExit(int timeoutMs) {
  if (pid <= 0) return exited;
  return PollUntil([&] { return !Running(); }, timeoutMs);
}

void Subprocess::Signal(int number) {
  if (Running()) kill(pid, number);
}

std::string Subprocess::Stderr() const { return ReadFile(stderrPath); }

std::string Subprocess::ReadLine(int timeoutMs) {
  std::string line;
  const std::int64_t end = NowMs() + timeoutMs;
  while (stdoutFd >= 0) {
    pollfd fd = {stdoutFd, POLLIN, 0};
    const std::int64_t left = end - NowMs();
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) return "";
    char c = 0;
    if (read(stdoutFd, &c, 1) != 1) return "";
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

void Subprocess::Reset() {
  if (Running()) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (!stderrPath.empty()) unlink(stderrPath.c_str());
  stderrPath.clear();
  if (stdinFd >= 0) close(stdinFd);
  if (stdoutFd >= 0) close(stdoutFd);
  stdinFd = stdoutFd = -1;
  pid = -1;
  status = 0;
  exited = false;
}

std::map<std::string, std::string> CurrentEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  return env;
}

::testing::AssertionResult ExitedWith(int status, int code) {
  if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
  if (!WIFEXITED(status)) return ::testing::AssertionFailure() << "did not exit";
  if (WEXITSTATUS(status) != code) return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(status);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndedBySignal(int status, int number) {
  if (WIFEXITED(status)) return ::testing::AssertionFailure() << "exited with status " << WEXITSTATUS(status);
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "did not end";
  if (WTERMSIG(status) != number) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
  if (WCOREDUMP(status)) return ::testing::AssertionFailure() << "dumped core";
  return ::testing::AssertionSuccess();
}

namespace {

// A process's state and parent from /proc/PID/stat; false when it is gone.
bool ReadStat(pid_t pid, char* state, pid_t* parent) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return false;
  const std::size_t close = text.rfind(')');  // the command name may hold anything
  if (close == std::string::npos) return false;
  int ppid = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %d", state, &ppid) != 2) return false;
  *parent = ppid;
  return true;
}

}  // namespace

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* dir = opendir("/proc");
  if (!dir) return children;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = std::atoi(e->d_name);
    char state = 0;
    pid_t ppid = 0;
    if (pid > 0 && ReadStat(pid, &state, &ppid) && ppid == parent && state != 'Z') children.push_back(pid);
  }
  closedir(dir);
  return children;
}

bool Ended(pid_t pid) {
  char state = 0;
  pid_t parent = 0;
  return !ReadStat(pid, &state, &parent) || state == 'Z' || state == 'X';
}

std::set<std::string> MappedFiles(pid_t pid) {
  std::set<std::string> files;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // address, permissions, offset, device, inode, then the path if any
    std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    files.insert(line.substr(line.rfind('/') + 1));
  }
  return files;
}

bool MapsLibrary(const std::set<std::string>& files, const std::string& prefix) {
  for (const std::string& file : files)
    if (file.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

::testing::AssertionResult MapsNoneOf(pid_t pid, const std::vector<std::string>& prefixes) {
  const std::set<std::string> files = MappedFiles(pid);
  if (!MapsLibrary(files, "libc.so")) return ::testing::AssertionFailure() << "the maps of " << pid << " were not read";
  for (const std::string& prefix : prefixes)
    if (MapsLibrary(files, prefix)) return ::testing::AssertionFailure() << pid << " maps " << prefix;
  return ::testing::AssertionSuccess();
}
