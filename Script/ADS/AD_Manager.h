// Shared numbers of the rewarded offers.
#pragma once

class AD_Manager {
 public:
  // The result page offers an advertisement every this many finished rounds.
  static constexpr int RewardTimes = 3;
  static constexpr int RewardMoney = 500;
  static constexpr const char* AndroidAdUnitId = "Android_Rewarded";
  static constexpr const char* IOsAdUnitId = "iOS_Rewarded";
};
