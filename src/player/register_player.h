#pragma once
// Registers the player's and the track's component types.
void RegisterPlayerComponents();
