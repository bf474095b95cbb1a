// Best stars and best scores summed over the open stages, per way of
// playing, for the player-info screen.
#pragma once

class CountScore {
 public:
  static inline int AllStar_M1 = 0;
  static inline int AllScore_M1 = 0;
  static inline int AllStar_NewNormal = 0;
  static inline int AllScore_NewNormal = 0;
  static inline int AllStar_M2 = 0;
  static inline int AllScore_M2 = 0;
  static inline int AllStar_Mode4 = 0;
  static inline int AllScore_Mode4 = 0;

  static void CountAllStar_M1();
  static void CountAllStar_M2();
  static void CountAllStar_NewNormal();
  // The last of the four: marks all totals as current (GameData::IfCountScore).
  static void CountAllStar_M4();
};
