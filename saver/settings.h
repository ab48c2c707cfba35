// The four persisted options and the quality profile derived from them.
// Plain records that every layer reads; only saver/ writes them.
#pragma once

struct Settings {
  int detail = 2;   // 1 LOW, 2 MID, 3 HIGH, 4 MAXIMUM
  bool half = false;
  bool land = false;
  int gamma = 10;   // brightness x 0.1; not clamped on reading
};

struct QualityProfile {
  int launchDivisor = 10;
  int shellComplexity = 3;
  int terrainDetail = 30;
  float particleSizeScale = 0.10714286f;
};

constexpr const char* kSettingsFile = "Kvconfig.ini";
constexpr const char* kSettingsSection = "param";

void LoadSettings();
void SaveSettings();

extern Settings settings;
extern QualityProfile quality;
