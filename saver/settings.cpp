#include "saver/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"

Settings settings;
QualityProfile quality;
SettingOverrides settingOverrides;

namespace {

// Base-10 text of a signed int, as the C library writes it: a minus sign for
// negative values, no leading zeros, no plus sign. Built here so that no
// locale can change it. out holds at least 12 characters.
void IntToText(int value, char* out) {
  // Unsigned so that the most negative int negates without overflow.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  int n = 0;
  if (value < 0) out[n++] = '-';
  while (count > 0) out[n++] = digits[--count];
  out[n] = '\0';
}

int ReadKey(const char* key, int defaultValue) {
  return Prof_GetInt(kSettingsSection, key, defaultValue, kSettingsFile);
}

bool WriteKey(const char* key, int value) {
  char text[12];
  IntToText(value, text);
  return Prof_WriteString(kSettingsSection, key, text, kSettingsFile);
}

int ClampDetail(int detail) {
  if (detail < 1) return 1;
  if (detail > 4) return 4;
  return detail;
}

}  // namespace

void LoadSettings() {
  int detail = ReadKey("detail", 2);
  settings.half = (ReadKey("half", 0) & 1) != 0;
  settings.detail = ClampDetail(detail);
  settings.land = (ReadKey("land", 0) & 1) != 0;
  settings.gamma = ReadKey("gamma", 10);
  const SettingOverrides& o = settingOverrides;
  if (o.detail >= 0) settings.detail = o.detail;
  if (o.half >= 0) settings.half = o.half != 0;
  if (o.land >= 0) settings.land = o.land != 0;
  if (o.gamma >= 0) settings.gamma = o.gamma;
}

bool SaveSettings() {
  // The first failure ends it, so the host can still tell why it failed.
  return WriteKey("detail", settings.detail) && WriteKey("half", settings.half ? 1 : 0) &&
         WriteKey("gamma", settings.gamma) && WriteKey("land", settings.land ? 1 : 0);
}

bool SettingsValueNote(const char* key, int stored, char* note, int size) {
  if (!key || !note || size <= 0) return false;
  int written = -1;
  if (std::strcmp(key, "detail") == 0) {
    const int used = ClampDetail(stored);
    if (used != stored) written = std::snprintf(note, size, "detail=%d is outside 1 to 4; using %d", stored, used);
  } else if (std::strcmp(key, "half") == 0 || std::strcmp(key, "land") == 0) {
    if (stored != 0 && stored != 1)
      written = std::snprintf(note, size, "%s=%d is neither 0 nor 1; using its lowest bit, %d (%s)", key, stored,
                              stored & 1, (stored & 1) ? "on" : "off");
  } else if (std::strcmp(key, "gamma") == 0) {
    // The saver takes any brightness; only the dialog's slider moves it.
    if (stored < kGammaLowest || stored > kGammaHighest)
      written = std::snprintf(note, size, "gamma=%d is outside %d to %d; the saver uses it as it is, the dialog %d",
                              stored, kGammaLowest, kGammaHighest,
                              stored < kGammaLowest ? kGammaLowest : kGammaHighest);
  }
  return written > 0;
}
