/*
 * Looks up a fixed piece of screen text by id and returns it in one of two Chinese scripts. The
 * short Get asks GameData for the player's script and passes it on; the other does the search and
 * can be called directly when the script is already known. Nothing is filled in or joined here:
 * where a sentence has a name or a number inside it, the table holds the pieces around it and the
 * caller puts them together.
 */
#include "Script/Text/Text_Screens.h"

#include "Script/Data/GameData.h"

namespace {

// One text in both scripts. Both columns are filled even where the two are written alike, as in
// the digits, because Get does not fall back from one to the other: a column left out would come
// back as a null pointer.
struct Words {
  Text_Screens::Id id;
  const char* tw;
  const char* cn;
};
// Spaces and brackets at the edges of a piece belong to the finished sentence and must survive
// editing. ParentsPlayedToday, 12, ParentsMinutesThisWeek, 45 and ParentsMinutes join up as "今天玩了
// 12 分鐘，本週 45 分鐘", with the spaces around the numbers coming from the table. In the same way the
// bracket opened in ProfileRemoveAskBefore is closed in ProfileRemoveAskAfter, so the two halves
// of a pair have to be changed together, in both scripts.
constexpr Words kWords[] = {
    {Text_Screens::Id::Loading, "載入中", "载入中"},
    {Text_Screens::Id::NotebookReplay, "錯題複習", "错题复习"},
    {Text_Screens::Id::HatLabel, "裝飾：", "装饰："},
    {Text_Screens::Id::ModeEasy, "選出對應圖片的單字", "选出对应图片的单词"},
    {Text_Screens::Id::ModeNormal, "填入單字中缺少的字母", "填入单词中缺少的字母"},
    {Text_Screens::Id::ModeHard, "依序拼出整個單字", "依序拼出整个单词"},
    {Text_Screens::Id::ModeListening, "聽語音選出對應答案", "听语音选出对应答案"},
    {Text_Screens::Id::SavesFailing, "現在無法儲存進度，請檢查裝置的儲存空間。",
     "现在无法保存进度，请检查设备的存储空间。"},
    {Text_Screens::Id::SavesWorking, "進度又可以儲存了，剛才玩的都已經存好。",
     "进度又可以保存了，刚才玩的都已经存好。"},
    {Text_Screens::Id::ComingSoon, "敬請期待！", "敬请期待！"},
    {Text_Screens::Id::NoWordPack, "無", "无"},
    {Text_Screens::Id::NoProgressFiles, "資料夾裡沒有進度檔案（pimo-progress-….json）。",
     "文件夹里没有进度文件（pimo-progress-….json）。"},
    {Text_Screens::Id::PackRejected, "」有問題，沒有選用", "」有问题，没有选用"},
    {Text_Screens::Id::ImportAskBefore, "要用「", "要用「"},
    {Text_Screens::Id::ImportAskAfter, "」裡的進度換掉現在的進度嗎？\n現在的星星、金幣、帽子和答錯的單字都會被換掉。",
     "」里的进度换掉现在的进度吗？\n现在的星星、金币、帽子和答错的单词都会被换掉。"},
    {Text_Screens::Id::ProfileNameHint, "點一下換個名字，也可以用跳出來的鍵盤打字",
     "点一下换个名字，也可以用弹出来的键盘打字"},
    {Text_Screens::Id::ProfileNew, "新增一位小朋友", "新增一位小朋友"},
    {Text_Screens::Id::ProfileOnly, "小朋友的資料", "小朋友的资料"},
    {Text_Screens::Id::ProfileAddChild, "新增小朋友", "新增小朋友"},
    {Text_Screens::Id::ProfileAdd, "新增", "新增"},
    {Text_Screens::Id::ProfileSave, "儲存", "保存"},
    {Text_Screens::Id::ProfileDefaultName, "小朋友 ", "小朋友 "},
    {Text_Screens::Id::ProfileRemoveAskBefore, "要刪除「", "要删除「"},
    {Text_Screens::Id::ProfileRemoveAskAfter, "」嗎？", "」吗？"},
    {Text_Screens::Id::ProfileRemoveAgainBefore, "真的要刪除「", "真的要删除「"},
    {Text_Screens::Id::ProfileRemoveAgainAfter, "」嗎？\n這位小朋友的星星和金幣會收起來。",
     "」吗？\n这位小朋友的星星和金币会收起来。"},
    {Text_Screens::Id::NameKitten, "小貓咪", "小猫咪"},
    {Text_Screens::Id::NameBunny, "小兔子", "小兔子"},
    {Text_Screens::Id::NameBear, "小熊", "小熊"},
    {Text_Screens::Id::NameFox, "小狐狸", "小狐狸"},
    {Text_Screens::Id::NameTiger, "小老虎", "小老虎"},
    {Text_Screens::Id::NamePanda, "小熊貓", "小熊猫"},
    {Text_Screens::Id::NameDuckling, "小鴨子", "小鸭子"},
    {Text_Screens::Id::NameDolphin, "小海豚", "小海豚"},
    {Text_Screens::Id::ReviewContinue, "繼續", "继续"},
    {Text_Screens::Id::VideoForCoins, "看影片拿金幣", "看视频拿金币"},
    {Text_Screens::Id::ParentsTitle, "家長專區", "家长专区"},
    {Text_Screens::Id::ParentsChild, "小朋友", "小朋友"},
    {Text_Screens::Id::ParentsMet, "認識的單字", "认识的单词"},
    {Text_Screens::Id::ParentsKnown, "會的單字", "会的单词"},
    {Text_Screens::Id::ParentsToPractise, "要練習的", "要练习的"},
    {Text_Screens::Id::ParentsLearned, "已學會", "已学会"},
    {Text_Screens::Id::ParentsPlayedToday, "今天玩了 ", "今天玩了 "},
    {Text_Screens::Id::ParentsMinutesThisWeek, " 分鐘，本週 ", " 分钟，本周 "},
    {Text_Screens::Id::ParentsMinutes, " 分鐘", " 分钟"},
    {Text_Screens::Id::ParentsSavePicture, "存成圖片", "存成图片"},
    {Text_Screens::Id::ParentsNotSaved, "存不下來", "存不下来"},
    {Text_Screens::Id::ParentsSaved, "存好了！", "存好了！"},
    {Text_Screens::Id::ParentsLast30Days, "最近30天", "最近30天"},
    {Text_Screens::Id::ParentsRoundsADay, "每天回合", "每天回合"},
    {Text_Screens::Id::ParentsModePicture, "看圖選字", "看图选字"},
    {Text_Screens::Id::ParentsModeLetters, "填字母", "填字母"},
    {Text_Screens::Id::ParentsModeSpelling, "拼單字", "拼单词"},
    {Text_Screens::Id::ParentsModeListening, "聽力", "听力"},
    {Text_Screens::Id::ParentsStars, "0–3 顆星", "0–3 颗星"},
    {Text_Screens::Id::ParentsMissedMost, "最常答錯", "最常答错"},
    {Text_Screens::Id::ParentsNoMissed, "還沒有答錯的單字", "还没有答错的单词"},
    {Text_Screens::Id::ParentsNotebookKeeps, "錯題本：答對也留著（點一下改）", "错题本：答对也留着（点一下改）"},
    {Text_Screens::Id::ParentsNotebookLetGoBefore, "錯題本：複習答對 ", "错题本：复习答对 "},
    {Text_Screens::Id::ParentsNotebookLetGoAfter, " 次就移出", " 次就移出"},
    {Text_Screens::Id::GateAsk, "家長請依序點選：", "家长请依次点选："},
    {Text_Screens::Id::GateDigit0, "零", "零"},
    {Text_Screens::Id::GateDigit1, "一", "一"},
    {Text_Screens::Id::GateDigit2, "二", "二"},
    {Text_Screens::Id::GateDigit3, "三", "三"},
    {Text_Screens::Id::GateDigit4, "四", "四"},
    {Text_Screens::Id::GateDigit5, "五", "五"},
    {Text_Screens::Id::GateDigit6, "六", "六"},
    {Text_Screens::Id::GateDigit7, "七", "七"},
    {Text_Screens::Id::GateDigit8, "八", "八"},
    {Text_Screens::Id::GateDigit9, "九", "九"},
    {Text_Screens::Id::DownloadedBefore, "進度檔 ", "进度文件 "},
    {Text_Screens::Id::DownloadedAfter, " 已經下載了，可以在瀏覽器的「下載」裡找到。",
     " 已经下载了，可以在浏览器的「下载」里找到。"},
    {Text_Screens::Id::LanguageTW, "繁體中文", "繁體中文"},
    {Text_Screens::Id::LanguageCN, "简体中文", "简体中文"},
    {Text_Screens::Id::LanguageJP, "日本語", "日本語"},
    {Text_Screens::Id::OfflineReady, "整個遊戲都在這台裝置上了，沒有網路也能玩。",
     "整个游戏都在这台设备上了，没有网络也能玩。"},
    {Text_Screens::Id::OfflineFilling, "其餘的關卡正在下載，下載完就能離線玩。",
     "其余的关卡正在下载，下载完就能离线玩。"},
};

}  // namespace

// The script is asked for at each call and not remembered, so a later call follows a changed
// setting, while text already fetched stays in the script it was fetched in.
const char* Text_Screens::Get(Id id) { return Get(id, GameData::IsSimplified()); }

// The result points at a string literal, which lasts as long as the program: the caller may keep
// the pointer and must not free it. The search goes by id, so rows may stand in another order than
// the enum.
const char* Text_Screens::Get(Id id, bool simplified) {
  for (const Words& w : kWords)
    if (w.id == id) return simplified ? w.cn : w.tw;
  // An id without a row shows as empty text; returning "" and not null lets callers build a
  // std::string from the result without a check.
  return "";
}
