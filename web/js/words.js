// The page's own words for the player (the game has its own), in their language.

/** @typedef {"tw"|"cn"|"jp"|"en"} Lang */

const KEPT = "pimo-language";
const CODES = /** @type {Lang[]} */ (["tw", "cn", "jp"]);

/**
 * The game's language, for the page's words: what the player chose in the
 * game (kept here each time the game runs, so that the page knows it before
 * the game has started), else what the game picks on its first start from
 * the device's language (simplified Chinese or, for everything else,
 * traditional). Never the browser's own language as such: a child's game in
 * Chinese on an English phone speaks Chinese.
 * @param {URLSearchParams} params
 * @returns {Lang}
 */
export function language(params) {
  try {
    const kept = localStorage.getItem(KEPT);
    if (kept && CODES.includes(/** @type {Lang} */ (kept))) return /** @type {Lang} */ (kept);
  } catch {
    // no storage for the page: the first-start choice below
  }
  const l = params.get("lang");
  if (l === "tw" || l === "cn" || l === "jp") return l;
  for (const n of navigator.languages || [navigator.language || ""]) {
    if (/^zh[-_](hans|cn|sg)/i.test(n)) return "cn";
    if (/^zh/i.test(n)) return "tw";
  }
  return "tw";
}

/**
 * The game tells its language (0 traditional, 1 simplified, 2 Japanese, as
 * it stores it): kept for the page's words of the next visits.
 * @param {number} index
 * @returns {Lang | undefined}
 */
export function keepLanguage(index) {
  const lang = CODES[index];
  if (!lang) return undefined;
  try {
    localStorage.setItem(KEPT, lang);
  } catch {
    // the page's words follow the first-start choice next time
  }
  return lang;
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
  full: {
    tw: "這台裝置的空間已經滿了，無法保存遊戲進度。可以繼續玩，但關掉後，剛才玩的進度不會保留。請家長清出一些空間。",
    cn: "这台设备的空间已经满了，无法保存游戏进度。可以继续玩，但关掉后，刚才玩的进度不会保留。请家长清出一些空间。",
    jp: "この端末の空き容量がいっぱいで、進み具合を保存できません。遊べますが、閉じるといま遊んだ分は残りません。",
    en: "This device is out of space, so progress cannot be kept. You can play on, but what you play now is lost when the page closes.",
  },
  gone: {
    tw: "瀏覽器清除了這個網站的資料，遊戲也無法重新保存進度。可以繼續玩，但關掉後，剛才玩的進度不會保留。",
    cn: "浏览器清除了这个网站的数据，游戏也无法重新保存进度。可以继续玩，但关掉后，刚才玩的进度不会保留。",
    jp: "ブラウザがこのサイトのデータを消したため、進み具合を保存し直せませんでした。遊べますが、閉じるといま遊んだ分は残りません。",
    en: "The browser cleared this site's data and the game could not store its progress again. You can play on, but what you play now is lost when the page closes.",
  },
  handed: {
    tw: "Pimo Words 在另一個分頁繼續玩了。關掉那個分頁，這裡就會接著玩。",
    cn: "Pimo Words 在另一个标签页继续玩了。关掉那个标签页，这里就会接着玩。",
    jp: "Pimo Words はほかのタブで続いています。そのタブを閉じると、ここで続きが遊べます。",
    en: "Pimo Words is playing in another tab now. Close that tab to play on here.",
  },
};

/** @param {Lang} lang */
export const sayer = (lang) => /** @param {string} key */ (key) => WORDS[key][lang] || WORDS[key].tw;
