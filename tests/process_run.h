#pragma once
// Runs the `tracklayer` executable as its own process, the way scripts and
// CI do, with standard output and error caught in files of a temp folder.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "build_info.h"
#include "temp_dir.h"

struct ProcessOutcome {
  int exitCode = -1;
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `args` go to the shell as written (quote paths yourself).
inline ProcessOutcome RunTracklayer(const TempDir& dir, const std::string& args) {
  const std::string outPath = dir.File("out"), errPath = dir.File("err");
  const std::string cmd = std::string("'") + build_info::kTracklayer + "' " + args + " >'" + outPath + "' 2>'" + errPath + "'";
  const int status = std::system(cmd.c_str());
  ProcessOutcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = ReadAll(outPath);
  o.err = ReadAll(errPath);
  return o;
}
