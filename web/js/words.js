// The page's own words for the player (the game has its own), in their language.

/** @typedef {"tw"|"cn"|"jp"|"en"} Lang */

/** @param {URLSearchParams} params @returns {Lang} */
export function language(params) {
  const l = params.get("lang");
  if (l === "tw" || l === "cn" || l === "jp") return l;
  for (const n of navigator.languages || [navigator.language || "en"]) {
    const s = n.toLowerCase();
    if (/^zh-(hans|cn|sg)/.test(s)) return "cn";
    if (s.startsWith("zh")) return "tw";
    if (s.startsWith("ja")) return "jp";
    if (s.startsWith("en")) return "en";
  }
  return "en";
}

/** @type {Object<string, Object<Lang, string>>} */
const WORDS = {
  rotate: {
    tw: "請把手機或平板轉成橫的，Pimo 在等你喔！",
    cn: "请把手机或平板转成横的，Pimo 在等你哦！",
    jp: "スマホやタブレットを横にしてね。Pimo が待っているよ！",
    en: "Please turn your device sideways: Pimo is waiting!",
  },
  failed: {
    tw: "下載遊戲內容時出了問題，請檢查網路再試一次。",
    cn: "下载游戏内容时出了问题，请检查网络再试一次。",
    jp: "ゲームのデータを読み込めませんでした。ネットワークを確かめて、もう一度ためしてね。",
    en: "The game could not be downloaded. Check the connection and try again.",
  },
  again: { tw: "再試一次", cn: "再试一次", jp: "もう一度", en: "Try again" },
  twice: {
    tw: "Pimo Words 已經在另一個分頁開著了，請回到那個分頁繼續玩。",
    cn: "Pimo Words 已经在另一个标签页打开了，请回到那个标签页继续玩。",
    jp: "Pimo Words はほかのタブで開いています。そちらで遊んでね。",
    en: "Pimo Words is already open in another tab. Please go back to that tab.",
  },
  storage: {
    tw: "這台裝置無法保存遊戲進度（可能是無痕模式或空間不足），可以繼續玩，但關掉後進度不會保留。",
    cn: "这台设备无法保存游戏进度（可能是无痕模式或空间不足），可以继续玩，但关掉后进度不会保留。",
    jp: "この端末には進み具合を保存できません（プライベートモードか空き容量の不足）。遊べますが、閉じると記録は残りません。",
    en: "Progress cannot be kept on this device (private browsing, or no space left). You can play on, but progress is lost when the page closes.",
  },
};

/** @param {Lang} lang */
export const sayer = (lang) => /** @param {string} key */ (key) => WORDS[key][lang] || WORDS[key].en;
