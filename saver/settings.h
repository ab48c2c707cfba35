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

// Values given on a host's command line for one run; they win over the file
// and are never written. -1 leaves a setting to the file.
struct SettingOverrides {
  int detail = -1;
  int half = -1;
  int land = -1;
  int gamma = -1;
};

constexpr const char* kSettingsFile = "Kvconfig.ini";
constexpr const char* kSettingsSection = "param";

void LoadSettings();
bool SaveSettings();  // false when a write failed; the keys after it are not tried

extern Settings settings;
extern QualityProfile quality;
extern SettingOverrides settingOverrides;
