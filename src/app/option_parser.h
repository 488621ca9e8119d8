#pragma once
// A small command-line reader shared by the commands: "--name value" pairs
// and bare flags, each taken once; anything left over is refused.

#include <optional>
#include <string>
#include <vector>

#include "app/command.h"

namespace app {

class OptionParser {
public:
  OptionParser(std::string command, Args args) : command_(std::move(command)), args_(std::move(args)) {}

  bool Flag(const std::string& name);
  // The value after `name`; a missing value is a usage error.
  std::optional<std::string> Value(const std::string& name);
  // A whole number of at least `min`.
  std::optional<int> Int(const std::string& name, int min);
  std::optional<double> Number(const std::string& name, double min, double max);
  // "WxH" with both parts positive.
  std::optional<std::pair<int, int>> Size(const std::string& name);
  // Throws UsageError naming the first argument nobody took.
  void RejectRest() const;

private:
  std::string command_;
  Args args_;
  std::vector<bool> taken_ = std::vector<bool>(args_.size(), false);
};

}  // namespace app
