// The four persisted options and the quality profile derived from them.
// Plain records that every layer reads; only saver/ writes them.
#pragma once

struct Settings {
  int detail = 2;  // 1 LOW, 2 MID, 3 HIGH, 4 MAXIMUM
  bool half = false;
  bool land = false;
  int gamma = 10;  // brightness x 0.1; not clamped on reading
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

constexpr const char* kSettingsFile = "Kvconfig.ini";  // spelt so on purpose: the known name
constexpr const char* kSettingsSection = "param";

void LoadSettings();
bool SaveSettings();  // false when a write failed; the keys after it are not tried

// The dialog offers detail 1 to 4, check boxes (0 or 1) and gamma 5 to 15.
constexpr int kGammaLowest = 5;
constexpr int kGammaHighest = 15;

// For a stored value of one of the four keys that the dialog does not offer:
// a note saying so and what LoadSettings and the dialog make of it, e.g.
// "detail=9 is outside 1 to 4; using 4". False, and no note, for any other
// value or key. For the hosts' warnings; reading stays as it is.
bool SettingsValueNote(const char* key, int stored, char* note, int size);

extern Settings settings;
extern QualityProfile quality;
extern SettingOverrides settingOverrides;
