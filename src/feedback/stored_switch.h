#pragma once
// The one rule for every stored on/off switch ("sound", "vibrator",
// "VibratorEnable"): 1 is on, 0 is off. Anything else (another number, a
// float or text under the key) reads as the default, which is written back
// with one warning, so a damaged entry cannot stop the game at every launch.

int ReadStoredSwitch(const char* key, int defaultValue);
// The same rule for a stored choice of `choices` values (0 .. choices - 1): "quality".
int ReadStoredChoice(const char* key, int defaultValue, int choices);
