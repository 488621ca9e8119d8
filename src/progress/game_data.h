#pragma once
// The saved record: the coin balance and two tuning values of the player.
// Constructors set nothing (every value starts at zero); the defaults come
// from DataManager::GameDataInit alone.

#include <string>

// An exact base-10 number in the saved text. Held as a double: the values
// the game stores (4, 1.5) are exact in binary as well.
using Decimal = double;

class BaseData {
public:
  Decimal Speed = 0;  // carried along; no part of the game uses it
  int Money = 0;      // the coin balance
};

class Player : public BaseData {
public:
  Decimal TurnSpeed = 0;  // the character's turning speed
};

class GameData {
public:
  Player player;
};

namespace game_data {

// The record of a new game: Speed 4, Money 0, TurnSpeed 1.5.
GameData Default();

// Compact JSON: {"player":{"TurnSpeed":1.5,"Speed":4,"Money":0}}; decimals
// without an exponent, whole ones without a fraction.
std::string ToJson(const GameData& data);
// The same text into `out`, reusing its buffer.
void ToJson(const GameData& data, std::string& out);
// Reads the saved text; members in any order. A missing member takes the
// default record's value (a zero TurnSpeed would leave the character unable
// to steer), and a negative balance reads as 0. Returns false with a reason
// for text that is not JSON, a document without a "player" object, a member
// of the wrong type, or a number out of range (Money beyond 32 bits, decimals
// beyond a float).
bool FromJson(const std::string& text, GameData& out, std::string& reason);

// Adds coins to the balance, saturating at the largest int instead of
// wrapping to a negative balance that would then be saved.
void Credit(Player& player, int amount);

}  // namespace game_data
