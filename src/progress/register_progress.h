#pragma once
// Registers the saved-data and upgrade component types.
void RegisterProgressComponents();
