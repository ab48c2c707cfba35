// The stop signals of korvella-render remove the temporary files of the
// outputs being written, whatever moment they arrive at, and the run still
// ends by the signal.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/output_file.h"
#include "platform/posix/temp_files.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// Two outputs half written, after many done and one given up: a signal
// removes the two temporary files and touches nothing else. The finished
// ones are more than the table of files being written holds, so one that
// stayed in the table would leave no room for the last two; SIGTERM is
// ignored at the start, as a program started by some tools finds it.
TEST(TempFiles, AStopSignalRemovesTheOutputsBeingWritten) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    TempFolder temp;
    ASSERT_TRUE(temp.Make("korvella-temp-files"));
    const std::string folder = temp.path;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGTERM, SIG_IGN);
      signal(SIGINT, SIG_DFL);
      signal(SIGHUP, SIG_DFL);
      RemoveTempFilesOnStopSignals();
      OutputFile done, failed, trace, picture;
      for (int i = 0; i < 40; ++i)
        if (!OpenOutput(done, folder + "/done.png") || !WriteOutput(done, "png", 3) || !CloseOutput(done, false))
          _exit(3);
      if (!OpenOutput(failed, folder + "/failed.png")) _exit(3);
      FailOutput(failed, ENOSPC);
      CloseOutput(failed, false);
      if (!OpenOutput(trace, folder + "/run.jsonl") || !OpenOutput(picture, folder + "/last.png")) _exit(3);
      WriteOutput(trace, "{}\n", 3);
      if (Entries(folder).size() != 3) _exit(4);
      kill(getpid(), number);
      _exit(5);  // the signal did not end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"done.png"});
    ASSERT_TRUE(temp.Remove());
  }
}

}  // namespace
