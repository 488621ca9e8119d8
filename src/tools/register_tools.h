#pragma once
// Registers the authoring and developer tools' component types.
void RegisterToolComponents();
