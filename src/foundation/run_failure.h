#pragma once
// Why a run failed. The failure volume's layer tells water from a gap; a rail
// due with an empty budget is its own cause; any other failure volume is
// plain "off the track".

enum class RunFailure : int { OffTrack = 0, OutOfRails = 1, Splash = 2, Gap = 3 };

// True for the causes in which the runner drops into something (the fall is shown before the panel).
inline bool IsFall(RunFailure cause) { return cause != RunFailure::OutOfRails; }
