/*
 * Turns a message id and its values into finished text in three languages at once. Get finds the
 * row for the id and runs the same filling step over its English, traditional and simplified
 * texts, taking from each value the part in the matching language. The caller picks the language
 * afterwards from the Said it receives. Since a result is itself a Said, it can go into another
 * message as a value, and each language then stays whole through the nesting.
 */
#include "Script/Text/Text_Messages.h"

namespace {

using Msg = Text_Messages::Id;

// One message's texts, in the order the table's rows give them. All three are needed: a row with a
// text left out would still compile, with a null pointer in its place, and the filling in Get
// reads through that pointer without a check.
struct Row {
  Msg id;
  const char* en;
  const char* tw;
  const char* cn;
};
// Rows are found by id, so their order is free, but the placeholders inside a row are not: values
// go in by position, so the three texts must name them in the same order. With the values "a" and
// "20", EnglishInvalid puts "a" between the quotation marks and 20 after "2 to" in each language.
// A translation that needs another word order has to be phrased around this.
constexpr Row kRows[] = {
    {Msg::ProgressNotOurs, "This file is not a Pimo Words progress file, or it is damaged. Nothing was changed.",
     "這個檔案不是 Pimo Words 的進度檔，或是已經損壞。進度沒有任何改變。",
     "这个文件不是 Pimo Words 的进度文件，或是已经损坏。进度没有任何改变。"},
    {Msg::ProgressTooLarge, "This file is too large to be a progress file. Nothing was changed.",
     "這個檔案太大，不是進度檔。進度沒有任何改變。", "这个文件太大，不是进度文件。进度没有任何改变。"},
    {Msg::NotARegularFile, "{} is not a regular file, so no progress file was written there.",
     "{} 不是一般的檔案，所以沒有把進度檔寫到那裡。", "{} 不是普通文件，所以没有把进度文件写到那里。"},
    {Msg::ProgressOtherVersion,
     "This progress file was made by another version of the game and cannot be read here. Nothing was changed.",
     "這個進度檔來自另一個版本的遊戲，這裡無法讀取。進度沒有任何改變。",
     "这个进度文件来自另一个版本的游戏，这里无法读取。进度没有任何改变。"},
    {Msg::SettingNotANumber, "The saved setting \"{}\" is not a whole number the game can use. Nothing was changed.",
     "進度檔裡的設定「{}」不是遊戲能用的整數。進度沒有任何改變。",
     "进度文件里的设置「{}」不是游戏能用的整数。进度没有任何改变。"},
    {Msg::TooManySettings, "This file holds far more settings than the game keeps. Nothing was changed.",
     "這個檔案裡的設定比遊戲保存的多太多了。進度沒有任何改變。",
     "这个文件里的设置比游戏保存的多太多了。进度没有任何改变。"},
    {Msg::NotebookDamaged, "The wrong-word notebook in this file is damaged. Nothing was changed.",
     "這個檔案裡的「錯誤單字本」已經損壞。進度沒有任何改變。",
     "这个文件里的「错误单词本」已经损坏。进度没有任何改变。"},
    {Msg::HistoryDamaged, "The play history in this file is damaged. Nothing was changed.",
     "這個檔案裡的遊玩紀錄已經損壞。進度沒有任何改變。", "这个文件里的游玩记录已经损坏。进度没有任何改变。"},
    {Msg::NotebookUnreadable, "The wrong-word notebook on this device cannot be read, so no progress file was written.",
     "這台裝置上的「錯誤單字本」無法讀取，所以沒有寫出進度檔。",
     "这台设备上的「错误单词本」无法读取，所以没有写出进度文件。"},
    {Msg::HistoryUnreadable, "The play history on this device cannot be read, so no progress file was written.",
     "這台裝置上的遊玩紀錄無法讀取，所以沒有寫出進度檔。", "这台设备上的游玩记录无法读取，所以没有写出进度文件。"},
    {Msg::TextNotStorable, "The progress holds text the file cannot store, so no progress file was written.",
     "進度裡有無法存進檔案的文字，所以沒有寫出進度檔。", "进度里有无法存进文件的文字，所以没有写出进度文件。"},
    {Msg::CannotWriteProgress, "Could not write the progress file {}.", "無法寫入進度檔 {}。", "无法写入进度文件 {}。"},
    {Msg::ProgressSaved, "The progress was saved to {}.", "進度已經存到 {}。", "进度已经存到 {}。"},
    {Msg::CannotReadFile, "Could not read the file {}. Nothing was changed.", "無法讀取檔案 {}。進度沒有任何改變。",
     "无法读取文件 {}。进度没有任何改变。"},
    {Msg::NoPlaceForProgress, "The game has no place to keep progress right now. Nothing was changed.",
     "遊戲現在沒有地方可以保存進度。進度沒有任何改變。", "游戏现在没有地方可以保存进度。进度没有任何改变。"},
    {Msg::ImportNotSaved, "Could not save the imported progress. The old progress is unchanged.",
     "無法保存匯入的進度，原來的進度沒有改變。", "无法保存导入的进度，原来的进度没有改变。"},
    {Msg::ProgressLoaded, "The progress in {} was loaded.", "已經載入 {} 裡的進度。", "已经载入 {} 里的进度。"},
    {Msg::StageTooLarge, "the file is too large to be a stage file ({} bytes)", "檔案太大，不是關卡檔（{} 位元組）",
     "文件太大，不是关卡文件（{} 字节）"},
    {Msg::StageEmpty, "the file is empty", "檔案是空的", "文件是空的"},
    {Msg::StageNotUtf8, "the file is not UTF-8 text: save it as UTF-8", "檔案不是 UTF-8 文字：請用 UTF-8 存檔",
     "文件不是 UTF-8 文字：请用 UTF-8 保存"},
    {Msg::StageCarriageReturns, "lines end in a carriage return: save the file with line feeds (LF) only",
     "行尾有 CR 字元：請只用 LF 換行存檔", "行尾有 CR 字符：请只用 LF 换行保存"},
    {Msg::StageEndsWithLineFeed, "the file ends with a line feed: remove the empty line at the end",
     "檔案最後多了一個換行：請刪掉檔尾的空行", "文件最后多了一个换行：请删掉文件末尾的空行"},
    {Msg::StageLineCount, "the file has {} lines; a stage has exactly 10", "檔案有 {} 行；每一關必須剛好 10 行",
     "文件有 {} 行；每一关必须刚好 10 行"},
    {Msg::LineEmpty, "the line is empty", "這一行是空的", "这一行是空的"},
    {Msg::LineColumnCount,
     "the line has {} column(s); it needs 4, separated by tabs: English, traditional Chinese, simplified Chinese, "
     "Japanese",
     "這一行有 {} 欄；需要用 Tab 分隔的 4 欄：英文、繁體中文、簡體中文、日文",
     "这一行有 {} 栏；需要用 Tab 分隔的 4 栏：英文、繁体中文、简体中文、日文"},
    {Msg::ColumnEmpty, "column {} ({}) is empty", "第 {} 欄（{}）是空的", "第 {} 栏（{}）是空的"},
    {Msg::ColumnSpaces, "column {} ({}) begins or ends with a space", "第 {} 欄（{}）的開頭或結尾有空格",
     "第 {} 栏（{}）的开头或结尾有空格"},
    {Msg::ColumnUnprintable,
     "column {} ({}) holds a character that is not printable (a control or text-direction character)",
     "第 {} 欄（{}）裡有不能顯示的控制字元", "第 {} 栏（{}）里有不能显示的控制字符"},
    {Msg::EnglishInvalid,
     "the English word \"{}\" must be 2 to {} characters: letters a-z or A-Z, words joined by one space or one hyphen",
     "英文單字「{}」必須是 2 到 {} 個字元：字母 a-z 或 A-Z，單字之間只用一個空格或一個連字號",
     "英文单词「{}」必须是 2 到 {} 个字符：字母 a-z 或 A-Z，单词之间只用一个空格或一个连字符"},
    {Msg::EnglishAgainInFile, "the English word \"{}\" is already on line {}", "英文單字「{}」已經在第 {} 行了",
     "英文单词「{}」已经在第 {} 行了"},
    {Msg::EnglishAgainInPack, "the English word \"{}\" is already in {}", "英文單字「{}」已經在 {} 裡了",
     "英文单词「{}」已经在 {} 里了"},
    {Msg::TraditionalHasSimplified, "the traditional Chinese meaning \"{}\" has simplified characters: {}",
     "繁體中文「{}」裡有簡體字：{}", "繁体中文「{}」里有简体字：{}"},
    {Msg::SimplifiedHasTraditional, "the simplified Chinese meaning \"{}\" has traditional characters: {}",
     "簡體中文「{}」裡有繁體字：{}", "简体中文「{}」里有繁体字：{}"},
    {Msg::MeaningNotChinese, "the {} meaning \"{}\" has no Chinese or Japanese character", "{}「{}」裡沒有中文或日文字",
     "{}「{}」里没有中文或日文字"},
    {Msg::MoreProblems, "more problems not shown: fix these first", "還有更多問題沒有列出：請先修正上面這些",
     "还有更多问题没有列出：请先修正上面这些"},
    {Msg::NoFolder, "there is no folder {}", "找不到資料夾 {}", "找不到文件夹 {}"},
    {Msg::NoScriptTables, "the Chinese script tables (OpenCC) are not installed, so the pack cannot be checked",
     "沒有安裝中文字體轉換表（OpenCC），無法檢查這個字詞包", "没有安装中文字体转换表（OpenCC），无法检查这个词包"},
    {Msg::NotAStageFile, "this is not a stage file: name the word files stage1 to stage40, without an extension",
     "這不是關卡檔：字詞檔的檔名要是 stage1 到 stage40，不加副檔名",
     "这不是关卡文件：词语文件的文件名要是 stage1 到 stage40，不加扩展名"},
    {Msg::NoStageFiles, "the folder has no stage files (stage1 to stage40)", "資料夾裡沒有關卡檔（stage1 到 stage40）",
     "文件夹里没有关卡文件（stage1 到 stage40）"},
    {Msg::StageTooLargeToRead, "the file is too large to be a stage file", "檔案太大，不是關卡檔",
     "文件太大，不是关卡文件"},
    {Msg::StageUnreadable, "the file cannot be read", "無法讀取檔案", "无法读取文件"},
    {Msg::NotAPackName, "not a pack name", "不是字詞包的名稱", "不是词包的名称"},
    {Msg::ColumnEnglish, "English", "英文", "英文"},
    {Msg::ColumnTraditional, "traditional Chinese", "繁體中文", "繁体中文"},
    {Msg::ColumnSimplified, "simplified Chinese", "簡體中文", "简体中文"},
    {Msg::ColumnJapanese, "Japanese", "日文", "日文"},
    {Msg::FileLine, "{} line {}", "{} 第 {} 行", "{} 第 {} 行"},
    {Msg::Problem, "{}: {}", "{}：{}", "{}：{}"},
    {Msg::PackValid, "The word pack {} is valid.", "字詞包 {} 沒有問題。", "词包 {} 没有问题。"},
    {Msg::PackProblems, "{} problem(s): the game keeps its own words for these stages until they are fixed.",
     "共 {} 個問題：修正之前，這些關卡會繼續用遊戲內建的單字。",
     "共 {} 个问题：修正之前，这些关卡会继续用游戏自带的单词。"},
    {Msg::GameIsOpen, "The game is open with this progress. Close it first, then import again. Nothing was changed.",
     "遊戲正開著這份進度。請先關掉遊戲，再匯入一次。進度沒有任何改變。",
     "游戏正开着这份进度。请先关掉游戏，再导入一次。进度没有任何改变。"},
    {Msg::AlreadyRunning, "Pimo Words is already open with this progress. Please go back to the window that is open.",
     "Pimo Words 已經開著了，請回到已經開啟的視窗繼續玩。", "Pimo Words 已经打开了，请回到已经打开的窗口继续玩。"},
    {Msg::CannotLock,
     "Pimo Words cannot open its progress folder {} for itself, so it does not start (another game could be using it). "
     "Check that the folder belongs to you.",
     "Pimo Words 無法使用進度資料夾 {}，所以沒有啟動（可能有另一個遊戲正在用它）。請檢查這個資料夾的權限。",
     "Pimo Words 无法使用进度文件夹 {}，所以没有启动（可能有另一个游戏正在用它）。请检查这个文件夹的权限。"},
};

}  // namespace

// Builds all three languages on each call and copies the values into new strings, so the result
// does not depend on the values staying alive. A value is text: Said is made from strings, so a
// number has to be turned into one by the caller. A plain string reads the same in the three
// languages, while a Said such as Get(Id::ColumnEnglish) gives "English" to the English text and
// "英文" to the Chinese ones.
Text_Messages::Said Text_Messages::Get(Id id, std::initializer_list<Said> values) {
  for (const Row& r : kRows) {
    // The first row with the id decides; a second row for the same id would not be reached.
    if (r.id != id) continue;
    // Each "{}" in turn takes the next value, put in as it is, braces and all.
    auto fill = [&](const char* text, std::string Said::*lang) {
      std::string out;
      // Starts again at the first value for each language, because fill runs once per text. One
      // position shared by the three runs would leave the Chinese texts without values once the
      // English one had used them.
      auto next = values.begin();
      for (const char* p = text; *p; ++p) {
        // Looking one character ahead stays inside the text, since the last character is followed
        // by the closing zero. With too few values the remaining "{}" pairs are copied as they
        // stand, and with too many the extra ones are dropped silently. Going byte by byte does
        // not split Chinese text wrongly: in UTF-8 the bytes of such characters are all 0x80 or
        // above and cannot be mistaken for a brace.
        if (p[0] == '{' && p[1] == '}' && next != values.end()) {
          // The value goes straight to the output and is not scanned again, so a file name that
          // contains "{}" does not use up the next value.
          out += (*next++).*lang;
          // Passes the opening brace; the loop's own step then passes the closing one.
          ++p;
        } else {
          out += *p;
        }
      }
      return out;
    };
    return Said(fill(r.en, &Said::en), fill(r.tw, &Said::tw), fill(r.cn, &Said::cn));
  }
  // An id without a row gives empty text in all three languages rather than an error, so a new id
  // needs its row here as well as its place in the enum.
  return Said(std::string());
}
