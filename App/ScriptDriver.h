// The headless script driver: one command a line, one JSON answer a line.
#pragma once
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

class Application;

// Holds the application by reference, so the Application must outlive the driver.
class ScriptDriver {
 public:
  explicit ScriptDriver(Application& app) : app_(app) {}
  // Returns 2 when the script cannot be opened, otherwise 0, even if commands answered with
  // errors.
  int Run(const std::string& script);  // file or "-"
  int Run(std::istream& in, std::ostream& out);
  // One command; sets quit when the script should end.
  nlohmann::json Execute(const std::string& line, bool& quit);
  static nlohmann::json Describe(const class Widget* w);

 private:
  // A command's answer from the rest of its line.
  using Handler = nlohmann::json (ScriptDriver::*)(const std::string& rest);
  // A row of the table: the word that must match exactly, and the member function Execute calls on
  // this driver.
  struct Command {
    const char* name;
    Handler run;
  };
  // A new command needs a handler declared below and a row in this table's definition; without the
  // row, Execute answers that the command is unknown.
  static const Command kCommands[];

  // The handlers share one signature so that they fit the table, even those that ignore rest.
  nlohmann::json Start(const std::string& rest);
  nlohmann::json Wait(const std::string& rest);
  nlohmann::json FramesCommand(const std::string& rest);
  nlohmann::json SceneCommand(const std::string& rest);
  nlohmann::json Tap(const std::string& rest);
  nlohmann::json Hold(const std::string& rest);
  nlohmann::json Where(const std::string& rest);
  nlohmann::json Key(const std::string& rest);
  nlohmann::json Get(const std::string& rest);
  nlohmann::json AllPrefs(const std::string& rest);
  nlohmann::json Pref(const std::string& rest);
  nlohmann::json SetPref(const std::string& rest);
  nlohmann::json State(const std::string& rest);
  nlohmann::json LogCommand(const std::string& rest);
  nlohmann::json Sounds(const std::string& rest);
  nlohmann::json Shot(const std::string& rest);
  nlohmann::json Resize(const std::string& rest);
  nlohmann::json Controls(const std::string& rest);
  nlohmann::json InsetsCommand(const std::string& rest);
  nlohmann::json Errors(const std::string& rest);
  nlohmann::json CrashAfterWrites(const std::string& rest);
  nlohmann::json FailWrites(const std::string& rest);
  nlohmann::json Quit(const std::string& rest);

  void Frames(long n);
  Application& app_;
  // Set by Quit and not cleared again, so later commands run through Execute report quit as well.
  bool quitting_ = false;
};
