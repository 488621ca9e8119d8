// The saved record's reader on arbitrary text: it refuses or reads, and what
// it reads writes back as text that reads to the same record.

#include <cstdlib>

#include "fuzz_support.h"
#include "progress/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameData record;
  std::string reason;
  if (!game_data::FromJson(fuzz::Text(data, size), record, reason)) return 0;
  GameData again;
  if (!game_data::FromJson(game_data::ToJson(record), again, reason)) std::abort();
  if (again.player.Money != record.player.Money || again.player.TurnSpeed != record.player.TurnSpeed ||
      again.player.Speed != record.player.Speed)
    std::abort();
  return 0;
}
