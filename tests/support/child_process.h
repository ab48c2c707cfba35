// A program the test runs as a child process: started with exactly the
// environment, folder, user and signals the test sets up, its stderr kept
// in a file, its stdout in a file or a pipe, waited for with a deadline.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <vector>

struct ChildSetup {
  std::map<std::string, std::string> environment;  // the child's whole environment
  std::string folder;                              // its working folder and where its stderr file goes; /tmp when empty
  bool switchUser = false;                         // run as uid and gid, without supplementary groups
  uid_t uid = 0;
  gid_t gid = 0;
  bool ownGroup = false;  // a process group of its own, so a terminal's signals reach only the test
  bool pipes = false;     // stdin and stdout are pipes (stdinFd, stdoutFd)
};

struct Subprocess {
  pid_t pid = -1;
  int status = 0;  // the wait status, once exited
  bool exited = false;
  std::string stderrPath;
  std::string stdoutPath;           // set before Start: stdout goes there (without pipes); else /dev/null
  int stdinFd = -1, stdoutFd = -1;  // with pipes: ours to write and read
  // The child starts with these ignored, the stop signals at their default
  // whatever this process was started with.
  std::vector<int> ignoredSignals;

  bool Start(const std::vector<std::string>& args, const ChildSetup& setup);
  bool WaitExit(int timeoutMs);  // true once it has ended; status holds the wait status
  bool Running();
  void Signal(int number);
  std::string Stderr() const;
  // One line from its stdout pipe (without the newline); empty on timeout or end.
  std::string ReadLine(int timeoutMs);
  void Reset();  // kills it by its pid if still running, forgets it
  ~Subprocess() { Reset(); }
};

// This process's environment.
std::map<std::string, std::string> CurrentEnvironment();

// The wait status of a run that ended by itself with this exit code.
::testing::AssertionResult ExitedWith(int status, int code);
// The wait status of a run that a signal stopped (without a core dump).
::testing::AssertionResult EndedBySignal(int status, int number);

// The processes whose parent is `parent` (a group's shows), zombies left out.
std::vector<pid_t> ChildrenOf(pid_t parent);
// The process has ended (gone, or a zombie nobody has reaped yet).
bool Ended(pid_t pid);

// The files the process has mapped (libraries, its program), by name without
// the folder; empty when its maps cannot be read.
std::set<std::string> MappedFiles(pid_t pid);
// Whether one of them is the library whose name starts so ("libgtk-3.so").
bool MapsLibrary(const std::set<std::string>& files, const std::string& prefix);
// Its maps were read (the C library is among them) and hold no library
// whose name starts with one of these.
::testing::AssertionResult MapsNoneOf(pid_t pid, const std::vector<std::string>& prefixes);
