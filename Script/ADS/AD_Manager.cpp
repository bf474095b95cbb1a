/*
 * Compares the platform name on each call; nothing is cached.
 */
#include "Script/ADS/AD_Manager.h"

#include "Engine/Device/Device.h"

const char* AD_Manager::AdUnitId() { return Device::Platform() == "iPhone" ? IOsAdUnitId : AndroidAdUnitId; }
