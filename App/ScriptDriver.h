// The headless script driver: one command a line, one JSON answer a line.
#pragma once
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

class Application;

class ScriptDriver {
 public:
  explicit ScriptDriver(Application& app) : app_(app) {}
  int Run(const std::string& script);  // file or "-"
  int Run(std::istream& in, std::ostream& out);
  // One command; sets quit when the script should end.
  nlohmann::json Execute(const std::string& line, bool& quit);
  static nlohmann::json Describe(const class Widget* w);

 private:
  void Frames(long n);
  Application& app_;
};
