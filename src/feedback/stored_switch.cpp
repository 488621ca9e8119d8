/*
 * Reads small integer settings from the preference store and repairs entries that do not fit. The
 * on/off form is the general one with two choices, so both follow one path: look up, check type
 * and range, then return the value or reset it.
 */
#include "feedback/stored_switch.h"

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

int ReadStoredSwitch(const char* key, int defaultValue) { return ReadStoredChoice(key, defaultValue, 2); }

int ReadStoredChoice(const char* key, int defaultValue, int choices) {
  eng::PreferenceStore& prefs = eng::Prefs();
  const std::optional<eng::PrefEntry> entry = prefs.GetEntry(key);
  // A missing key is normal on a first run: no log line and no write.
  if (!entry) return defaultValue;
  // The type is tested before the value is used. With two choices, a stored 2 fails 2 < 2 and is
  // reset.
  if (entry->type == eng::PrefType::Int && entry->intValue >= 0 && entry->intValue < choices) return entry->intValue;
  const std::string held = entry->type == eng::PrefType::Int     ? std::to_string(entry->intValue)
                           : entry->type == eng::PrefType::Float ? std::to_string(entry->floatValue)
                                                                 : "\"" + entry->stringValue + "\"";
  eng::log::Error(std::string("Stored switch \"") + key + "\" held " + held + (choices == 2 ? ", not 0 or 1" : ", not 0 to " + std::to_string(choices - 1)) + "; it is reset to " +
                  std::to_string(defaultValue));
  // A failed write is only logged, so the caller still gets a usable value.
  try {
    prefs.SetInt(key, defaultValue);
  } catch (const std::exception& e) {
    eng::log::Error(std::string("Resetting \"") + key + "\" failed: " + e.what());
  }
  return defaultValue;
}
