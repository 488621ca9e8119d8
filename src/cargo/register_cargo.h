#pragma once
// Registers the cargo and selling component types.
void RegisterCargoComponents();
