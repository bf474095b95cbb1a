// Best stars and best scores summed over the open stages, per way of
// playing, for the player-info screen.
#pragma once

class CountScore {
 public:
  // The running game's (Session.h). The static functions act on it.
  static CountScore& Current();

  int AllStar_M1 = 0;
  int AllScore_M1 = 0;
  int AllStar_NewNormal = 0;
  int AllScore_NewNormal = 0;
  int AllStar_M2 = 0;
  int AllScore_M2 = 0;
  int AllStar_Mode4 = 0;
  int AllScore_Mode4 = 0;

  static void CountAllStar_M1();
  static void CountAllStar_M2();
  static void CountAllStar_NewNormal();
  // The last of the four: marks all totals as current (GameData::Current().IfCountScore).
  static void CountAllStar_M4();
};
