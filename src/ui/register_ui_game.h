#pragma once
// Registers the HUD's component types (panels, hint, label follower).
void RegisterGameUiComponents();
