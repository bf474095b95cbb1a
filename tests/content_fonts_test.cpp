// Font coverage lint: every character the game can print must have a glyph
// in the font that prints it. Chinese meanings and the text tables are shown
// with ui_tc.otf or ui_sc.otf depending on the player's language, so both must
// hold every one of them; English words are shown with word.ttf.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PIMO_SOURCE_DIR;
const fs::path kFonts = kRoot / "Resources" / "Fonts";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD and sets *bad.
std::vector<char32_t> DecodeUtf8(const std::string& s, bool* bad = nullptr) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            if (bad) *bad = true;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// Collects missing glyphs, one entry per (font, character), with the first
// place the character was seen, so a failure reads as a to-do list.
class Missing {
public:
    void Add(const std::string& font, char32_t cp, const std::string& where) {
        auto key = font + " " + Hex(cp) + " " + Utf8(cp);
        if (seen_.emplace(key, where).second) order_.push_back(key);
    }
    bool Empty() const { return order_.empty(); }
    std::string Report() const {
        std::string r;
        size_t shown = 0;
        for (const auto& key : order_) {
            if (++shown > 60) {
                r += "... and " + std::to_string(order_.size() - 60) + " more\n";
                break;
            }
            r += key + " first seen in " + seen_.at(key) + "\n";
        }
        return r;
    }

private:
    std::map<std::string, std::string> seen_;
    std::vector<std::string> order_;
};

class FontCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const char* name : {"ui_tc.otf", "ui_sc.otf", "word.ttf", "title.ttf"}) {
            fonts_[name] = FontPtr(TTF_OpenFont((kFonts / name).string().c_str(), 32));
        }
    }
    static void TearDownTestSuite() {
        fonts_.clear();
        TTF_Quit();
    }
    static TTF_Font* Font(const std::string& name) {
        auto it = fonts_.find(name);
        return it == fonts_.end() ? nullptr : it->second.get();
    }
    static bool Has(const std::string& name, char32_t cp) {
        TTF_Font* f = Font(name);
        return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    }
    // Characters that are layout, not ink.
    static bool Invisible(char32_t cp) {
        return cp < 0x20 || cp == 0x7F || cp == 0xFEFF || cp == 0x200B;
    }
    static void RequireFontsOpen() {
        for (const char* name : {"ui_tc.otf", "ui_sc.otf", "word.ttf", "title.ttf"}) {
            ASSERT_NE(Font(name), nullptr) << name << ": " << TTF_GetError();
        }
    }

    static inline std::map<std::string, FontPtr> fonts_;
};

TEST_F(FontCoverage, EveryFontOpensAndPrintsDigitsAndSigns) {
    RequireFontsOpen();
    // Scores, counters, "3/10", "+100", "85%", times and prices.
    const std::u32string signs = U"0123456789+-/%:.,!?x";
    for (const char* name : {"ui_tc.otf", "ui_sc.otf", "word.ttf", "title.ttf"}) {
        for (char32_t cp : signs) {
            EXPECT_TRUE(Has(name, cp)) << name << " lacks '" << Utf8(cp) << "'";
        }
    }
    // Signs the panels print next to Chinese text.
    for (const char* name : {"ui_tc.otf", "ui_sc.otf"}) {
        for (char32_t cp : std::u32string(U"×÷←→★☆♪…·《》「」！？，。、：")) {
            EXPECT_TRUE(Has(name, cp)) << name << " lacks " << Utf8(cp) << " " << Hex(cp);
        }
    }
}

TEST_F(FontCoverage, GlyphCheckTellsMissingFromPresent) {
    // Guards the lint itself: if the fonts silently fell back to something
    // that claims every glyph, the coverage tests below would prove nothing.
    RequireFontsOpen();
    EXPECT_TRUE(Has("ui_tc.otf", U'貓'));
    EXPECT_TRUE(Has("ui_sc.otf", U'猫'));
    EXPECT_TRUE(Has("word.ttf", U'g'));
    for (const char* name : {"ui_tc.otf", "ui_sc.otf", "word.ttf"}) {
        EXPECT_FALSE(Has(name, 0xE000)) << name << " claims a private-use glyph";
    }
    EXPECT_FALSE(Has("word.ttf", U'貓'));
}

TEST_F(FontCoverage, WordFilesAreCovered) {
    RequireFontsOpen();
    const fs::path dir = kRoot / "Resources" / "VocabularyData";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no word files yet";

    Missing missing;
    std::vector<std::string> malformed;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string rel = fs::relative(entry.path(), kRoot).string();
        const auto lines = Split(ReadFile(entry.path()), '\n');
        for (size_t n = 0; n < lines.size(); ++n) {
            const auto cols = Split(lines[n], '\t');
            const std::string where = rel + ":" + std::to_string(n + 1);
            for (size_t c = 0; c < cols.size() && c < 4; ++c) {
                bool bad = false;
                const auto cps = DecodeUtf8(cols[c], &bad);
                if (bad) malformed.push_back(where);
                for (char32_t cp : cps) {
                    if (Invisible(cp)) continue;
                    if (c == 0) {
                        if (!Has("word.ttf", cp)) missing.Add("word.ttf", cp, where);
                    } else if (c == 3) {
                        // Japanese is shown with whichever CJK font is active.
                        if (!Has("ui_tc.otf", cp) && !Has("ui_sc.otf", cp))
                            missing.Add("ui_tc.otf+ui_sc.otf", cp, where);
                    } else {
                        for (const char* f : {"ui_tc.otf", "ui_sc.otf"})
                            if (!Has(f, cp)) missing.Add(f, cp, where);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(malformed.empty()) << "not UTF-8: " << malformed.front();
    EXPECT_TRUE(missing.Empty()) << "missing glyphs (run tools/fonts/build):\n" << missing.Report();
    RecordProperty("word_files", static_cast<int>(files));
}

// Text the game prints outside the word files: the text tables in code, and
// labels written straight into scenes, prefabs and the UI manifest. Chinese
// there can be shown in either glyph form, so both fonts must have it.
TEST_F(FontCoverage, TextTablesAndScenesAreCovered) {
    RequireFontsOpen();
    struct Source {
        fs::path dir;
        std::string extension;
    };
    const Source sources[] = {
        {kRoot / "Script" / "Text", ".cpp"},
        {kRoot / "Resources" / "Scenes", ".json"},
        {kRoot / "Resources" / "Prefabs", ".json"},
    };
    std::vector<fs::path> files;
    for (const auto& src : sources) {
        if (!fs::is_directory(src.dir)) continue;  // not written yet
        for (const auto& entry : fs::recursive_directory_iterator(src.dir))
            if (entry.is_regular_file() && entry.path().extension() == src.extension)
                files.push_back(entry.path());
    }
    const fs::path manifest = kRoot / "Resources" / "UI" / "manifest.json";
    if (fs::is_regular_file(manifest)) files.push_back(manifest);
    if (files.empty()) GTEST_SKIP() << "no text tables or scenes yet";

    Missing missing;
    for (const auto& path : files) {
        const std::string rel = fs::relative(path, kRoot).string();
        int line = 1;
        for (char32_t cp : DecodeUtf8(ReadFile(path))) {
            if (cp == U'\n') ++line;
            if (cp < 0x2E80) continue;
            for (const char* f : {"ui_tc.otf", "ui_sc.otf"})
                if (!Has(f, cp)) missing.Add(f, cp, rel + ":" + std::to_string(line));
        }
    }
    EXPECT_TRUE(missing.Empty()) << "missing glyphs (run tools/fonts/build):\n" << missing.Report();
}

}  // namespace
