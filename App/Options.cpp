/*
 * Turns the command line into one Options record and holds the help text. ParseOptions walks the
 * arguments once, left to right, and hands sizes and ratios to small parsers that write their
 * results only after the whole value has passed. Failure travels in Options::error, not in the
 * return value, so a caller has to look at it before using the other fields. Rules between options
 * are checked after the walk, when their order no longer matters.
 */
#include "App/Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  // The split is at the first x, so "1280x720x2" leaves "720x2" as the height, and the check on
  // end refuses it.
  if (x == std::string::npos) return false;
  const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
  if (ws.empty() || hs.empty()) return false;
  char* end = nullptr;
  long a = std::strtol(ws.c_str(), &end, 10);
  if (*end) return false;
  long b = std::strtol(hs.c_str(), &end, 10);
  if (*end) return false;
  // A number too large for long comes back from strtol as the nearest limit, so this range check
  // refuses it too.
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

bool ParseRatio(const std::string& s, float& r) {
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The range is written as a negated "inside" test because strtof accepts "nan": every comparison
  // with NaN is false, so it is refused here.
  if (s.empty() || *end || !(v >= 0.5f && v <= 8)) return false;
  r = v;
  return true;
}

// "844x390@3": a touch screen's page of 844 x 390 CSS pixels at pixel ratio 3,
// that is a frame of 2532 x 1170.
bool ParseViewport(const std::string& s, Options& o) {
  const auto at = s.find('@');
  int w = 0, h = 0;
  float r = 1;
  if (at == std::string::npos || !ParseRatio(s.substr(at + 1), r) || !ParseSize(s.substr(0, at), w, h)) return false;
  const long pw = std::lround(w * r), ph = std::lround(h * r);
  if (pw < 64 || ph < 64 || pw > 8192 || ph > 8192) return false;
  o.width = static_cast<int>(pw);
  o.height = static_cast<int>(ph);
  o.pixelRatio = r;
  o.touch = true;
  return true;
}
}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as it stands, even one that begins with a dash ("-" is a valid
    // script), and moves the loop's index past it. Plain string options ignore the result, since
    // the error it sets ends the loop anyway.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = "missing value after " + a;
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--test-tools") o.testTools = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--script") value(o.script);
    else if (a == "--data-dir") value(o.dataDir);
    else if (a == "--resources") value(o.resourcesDir);
    else if (a == "--scene") value(o.startScene);
    else if (a == "--platform") value(o.platform);
    else if (a == "--lang") value(o.lang);
    else if (a == "--size") {
      // When the value is missing, && skips the parser and keeps the "missing value" message.
      if (value(v) && !ParseSize(v, o.width, o.height)) o.error = "bad --size (want WxH): " + v;
    } else if (a == "--viewport") {
      // Later options win field by field: 844x390@3 followed by --size 1280x720 ends as a 1280 x
      // 720 frame, still at ratio 3 and with touch on.
      if (value(v) && !ParseViewport(v, o)) o.error = "bad --viewport (want WxH@RATIO in CSS pixels, like 844x390@3): " + v;
    } else if (a == "--pixel-ratio") {
      if (value(v) && !ParseRatio(v, o.pixelRatio)) o.error = "bad --pixel-ratio (want 0.5 to 8): " + v;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--insets") {
      float* in = o.insets;
      char extra = 0;
      // Exactly four conversions must succeed: "0,44,0,34" gives 4, while "0,44,0,34x" also fills
      // extra and gives 5. The numbers go straight into o.insets, so after an error they may be
      // partly changed.
      if (value(v) && (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &in[0], &in[1], &in[2], &in[3], &extra) != 4 ||
                       !(in[0] >= 0 && in[1] >= 0 && in[2] >= 0 && in[3] >= 0 && in[0] < 720 && in[1] < 720 &&
                         in[2] < 720 && in[3] < 720)))
        o.error = "bad --insets (want LEFT,TOP,RIGHT,BOTTOM in canvas units): " + v;
    } else if (a == "--frames") {
      if (value(v)) {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        // strtol reads an empty value as 0 with nothing left over, so emptiness is tested
        // separately; 0 is a valid count here.
        if (*end || v.empty() || n < 0 || n > 1000000) o.error = "bad --frames: " + v;
        else {
          o.frames = static_cast<int>(n);
          o.framesGiven = true;
        }
      }
    } else if (a == "--seed") {
      if (value(v)) {
        char* end = nullptr;
        unsigned long s = std::strtoul(v.c_str(), &end, 10);
        if (*end || v.empty()) o.error = "bad --seed: " + v;
        else o.seed = static_cast<unsigned>(s);
      }
    } else if (a == "--export") {
      value(o.exportFile);
    } else if (a == "--import") {
      value(o.importFile);
    } else if (a == "--check-words") {
      value(o.checkWordsDir);
    } else if (a == "--profile") {
      if (value(v)) {
        // Exactly one digit is allowed, so 0 can't be given and keeps meaning "not given", which
        // the check after the loop relies on.
        if (v.size() != 1 || v[0] < '1' || v[0] > '4') o.error = "bad --profile (want 1 to 4): " + v;
        else o.profile = v[0] - '0';
      }
    } else {
      o.error = "unknown option: " + a;
    }
    // Stopping at the first error keeps a later one from replacing its message.
    if (!o.error.empty()) break;
  }
  if (o.error.empty() && !o.script.empty() && !o.headless) o.error = "--script needs --headless";
  // Each comparison adds 0 or 1, so --export together with --import makes 2 and is refused.
  const int tasks = !o.exportFile.empty() + !o.importFile.empty() + !o.checkWordsDir.empty();
  if (o.error.empty() && tasks > 1) o.error = "--export, --import and --check-words go one at a time";
  if (o.error.empty() && o.profile != 0 && o.exportFile.empty() && o.importFile.empty())
    o.error = "--profile goes with --export or --import";
  return o;
}

// The defaults and ranges in this text are typed by hand: change them together with Options and
// the checks above.
std::string UsageText() {
  return "usage: pimo [options]\n"
         "  --headless             run without a window or sound device\n"
         "  --script FILE|-        with --headless: run script driver commands from FILE or standard input\n"
         "  --data-dir DIR         the persistent data folder (progress, notebook)\n"
         "  --resources DIR        where the game's Resources folder is\n"
         "  --size WxH             window / frame size (default 1280x720)\n"
         "  --viewport WxH@R       play as a touch screen of WxH CSS pixels at pixel ratio R\n"
         "                         (844x390@3: a phone held sideways; the frame is 2532x1170)\n"
         "  --pixel-ratio R        frame pixels to a CSS pixel (default 1)\n"
         "  --touch                played by finger on the screen\n"
         "  --insets L,T,R,B       a phone's notch and home bar: how far controls keep from each edge\n"
         "                         (canvas units, the screen being 720 high)\n"
         "  --lang tw|cn|jp        the device language\n"
         "  --platform NAME        iPhone, Android or Desktop\n"
         "  --seed N               seed of the random generator\n"
         "  --scene NAME           start at this scene instead of the title\n"
         "  --frames N             run N frames after the first, draw the last, quit (0: show the\n"
         "                         first frame and quit; in a window too, for measuring start-up)\n"
         "  --fullscreen           start full screen (F11 toggles)\n"
         "  --test-tools           let the title's hidden test panel open (two corner taps)\n"
         "\n"
         "For families and teachers (no window opens):\n"
         "  --export FILE          save a profile's whole progress into FILE\n"
         "  --import FILE          replace a profile's progress with FILE's (checked first)\n"
         "  --profile N            with --export or --import: profile 1..4 (default: the last chosen)\n"
         "  --check-words DIR      check a word pack folder; exit status 0 when it is valid\n"
         "  With --data-dir these act on that folder.\n";
}
