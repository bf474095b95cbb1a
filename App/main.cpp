#include <cstdio>

#include "App/Application.h"

int main(int argc, char** argv) {
  Options o = ParseOptions(argc, argv);
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "pimo: %s\n%s", o.error.c_str(), UsageText().c_str());
    return 2;
  }
  Application app(o);
  if (!app.Init()) return 1;
  return app.Run();
}
