#pragma once
// Registers every component type, engine and game, exactly once.
void RegisterAllComponents();
