#pragma once
// Registers the session's component types with the component registry.
void RegisterSessionComponents();
