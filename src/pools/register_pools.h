#pragma once
// Registers the pool manager.
void RegisterPoolComponents();
