#pragma once
// The moments a player sees (a panel shown, a failure and its cause, the last
// sale of a level), told to whoever listens: the run report writes them with
// their frame, so tests can time what a player waits for. Without a listener
// noting a moment costs nothing.

#include <functional>
#include <string>

namespace Moments {

// kind: "panelShown", "failed", "lastSale", ...; key and value: one detail
// ("panel", "RestartPanel"), both empty when the moment has none.
using Listener = std::function<void(const std::string& kind, const std::string& key, const std::string& value)>;

void SetListener(Listener listener);
void Note(const std::string& kind, const std::string& key = {}, const std::string& value = {});

}  // namespace Moments
