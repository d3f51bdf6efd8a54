// The system side of the POSIX platform, on its own so that a program
// without a terminal can use it too.
#pragma once

#include "platform/system.hh"

namespace jo {

class PosixSystem : public System {
 public:
  int64_t nowMs() override;
  std::optional<std::string> getEnv(std::string_view name) override;
  bool setEnv(std::string_view name, std::string_view value) override;
  std::optional<std::string> currentDir() override;
  bool changeDir(std::string_view dir) override;
  std::string platformName() override;
  void keepSecretsFromDumps() override;
};

}  // namespace jo
