// The names of the cat's 33 hats, by hat number (0 = no hat).
#pragma once
#include <string>
#include <vector>

class Text_ItemName {
 public:
  static inline const std::vector<std::string> TextTW = {
      "無",     "學生帽", "小紅花", "兒童帽",   "禮帽",   "圖騰帽", "粉紅毛帽", "工程帽", "紳士帽",
      "復古帽", "牛仔帽", "警察帽", "休閒帽",   "中國帽", "羽毛帽", "珠寶頭環", "草帽",   "聖誕帽",
      "廚師帽", "航海帽", "牛角帽", "魔術帽",   "彩蛋",   "南瓜",   "小雞",     "假髮",   "兔耳朵",
      "雙包頭", "天使頭環", "博士帽", "銀冠", "巫師帽", "王者皇冠",
  };
  static inline const std::vector<std::string> TextCN = {
      "无",     "学生帽", "小红花", "儿童帽",   "礼帽",   "图腾帽", "粉红毛帽", "工程帽", "绅士帽",
      "复古帽", "牛仔帽", "警察帽", "休闲帽",   "中国帽", "羽毛帽", "珠宝头环", "草帽",   "圣诞帽",
      "厨师帽", "航海帽", "牛角帽", "魔术帽",   "彩蛋",   "南瓜",   "小鸡",     "假发",   "兔耳朵",
      "双包头", "天使头环", "博士帽", "银冠", "巫师帽", "王者皇冠",
  };

  // The hat's name in the player's language; "" for a number outside the table.
  static std::string Name(int hat);
};
