// The saved record: format, defaults, fallbacks, and the scene-scoped keys.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "foundation/name_code.h"
#include "platform/core/scene.h"
#include "prefs_fixture.h"
#include "progress/data_manager.h"
#include "progress/game_data.h"

using namespace eng;

// Pins down how the player's record becomes text and back, and how DataManager loads, saves and
// backs it up in the preference store. The first tests call ToJson, FromJson and Credit directly,
// without a store. The DataManagerTest ones put text or values under PreData, load, and then look
// at both the record in memory and the entries left in the store. That record is reached through
// static calls, so a test loads before it reads.
TEST(SavedRecord, CompactTextWithExactDecimals) {
  GameData d;
  d.player.TurnSpeed = 1.5;
  d.player.Speed = 4;
  d.player.Money = -12;
  EXPECT_EQ(game_data::ToJson(d), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":-12}})");
  // Default stream or %g formatting would give 1.25e-05 here; the record must spell the decimals
  // out.
  d.player.Speed = 0.0000125;
  EXPECT_EQ(game_data::ToJson(d), R"({"player":{"TurnSpeed":1.5,"Speed":0.0000125,"Money":-12}})");
}

// Written without an exponent, every value reads back exactly, however small
// or large.
TEST(SavedRecord, DecimalsRoundTripExactly) {
  // The value 1.2345678901234567e25 carries 17 significant digits, which is what a double can need
  // to read back as the same bits, hence the exact comparison below.
  for (const double v : {2.22322232206e-14, -3.5e-9, 1e-300, 1.2345678901234567e25, 9.87e15, 0.1, 123.456}) {
    GameData d = game_data::Default();
    d.player.Speed = v;
    const std::string text = game_data::ToJson(d);
    EXPECT_EQ(text.find("e-"), std::string::npos) << text;
    EXPECT_EQ(text.find("e+"), std::string::npos) << text;
    GameData back;
    std::string why;
    ASSERT_TRUE(game_data::FromJson(text, back, why)) << text << ": " << why;
    EXPECT_EQ(back.player.Speed, v) << text;
  }
}

TEST(SavedRecord, ReadsAnyOrderAndMissingMembersTakeTheDefaults) {
  GameData d;
  std::string why;
  ASSERT_TRUE(game_data::FromJson(R"({"player":{"Money":30,"TurnSpeed":2}})", d, why));
  EXPECT_EQ(d.player.Money, 30);
  EXPECT_EQ(d.player.TurnSpeed, 2);
  EXPECT_EQ(d.player.Speed, 4);
  // The same d is passed in again, still holding Money 30 and TurnSpeed 2. Both come back as
  // defaults, so a missing member is reset and does not keep its earlier value.
  ASSERT_TRUE(game_data::FromJson(R"({"player":{"Speed":5}})", d, why));
  EXPECT_EQ(d.player.TurnSpeed, 1.5);  // not 0: the character could not steer
  EXPECT_EQ(d.player.Money, 0);
  // The writer keeps a negative balance, as with -12 above, but the reader raises it to 0 without
  // refusing the record.
  ASSERT_TRUE(game_data::FromJson(R"({"player":{"Money":-40}})", d, why));
  EXPECT_EQ(d.player.Money, 0);
}

TEST(SavedRecord, UnreadableRecordsAreRefusedWithAReason) {
  // Numbers fail at different stages. 1e400 overflows a double, so the text itself is rejected,
  // while 1e12 parses but does not fit an int. 1e300 and -1e39 are valid doubles beyond the range
  // of a float, and are refused by member name; the 1e25 of the round trip is still accepted.
  // Member names are case-sensitive, so "Player" does not count as "player".
  const struct {
    const char* text;
    const char* reason;  // a part of the reason given
  } kCases[] = {
      {"{", "not valid JSON"},
      {"[]", "player"},
      {R"({"Player":{}})", "player"},
      {R"({"player":3})", "player"},
      {R"({"player":{"Money":1.5}})", "Money"},
      {R"({"player":{"Money":"x"}})", "Money"},
      {R"({"player":{"Money":1e12}})", "Money"},
      {R"({"player":{"Money":1e400}})", "not valid JSON"},
      {R"({"player":{"TurnSpeed":"fast"}})", "TurnSpeed"},
      {R"({"player":{"TurnSpeed":1e300}})", "TurnSpeed"},
      {R"({"player":{"Speed":-1e39}})", "Speed"},
      {R"({"player":{"Speed":null}})", "Speed"},
  };
  for (const auto& c : kCases) {
    GameData d;
    std::string why;
    EXPECT_FALSE(game_data::FromJson(c.text, d, why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
  }
}

TEST(SavedRecord, CreditSaturatesInsteadOfWrapping) {
  // 2147483600 + 100 would be 2147483700, 53 past the largest int, so the balance stops at
  // 2147483647. The last row lands exactly on that limit without passing it.
  const struct {
    int money, amount, expect;
  } kCases[] = {
      {10, 25, 35},
      {2147483600, 100, 2147483647},
      {2147483647, 1, 2147483647},
      {0, 2147483647, 2147483647},
  };
  for (const auto& c : kCases) {
    Player p;
    p.Money = c.money;
    game_data::Credit(p, c.amount);
    EXPECT_EQ(p.Money, c.expect) << c.money << " + " << c.amount;
  }
}

class DataManagerTest : public ::testing::Test {
protected:
  // Members are destroyed in reverse order, so prefs, declared first, is set up before the scene
  // and outlives it and its DataManager.
  ScopedPrefs prefs;
  Scene scene{"Level"};
  // Adding the component is enough to load: the tests read the record straight afterwards, without
  // running a frame.
  void Load() { scene.CreateGameObject("data").AddComponent<DataManager>(); }
};

TEST_F(DataManagerTest, CleanStoreGivesTheDefaultRecordAndWritesNothing) {
  for (const char* stored : {"", "{}"}) {
    if (*stored) prefs->SetString(NameCode::PreData, stored);
    Load();
    EXPECT_EQ(DataManager::gameData().player.Money, 0);
    EXPECT_EQ(DataManager::gameData().player.Speed, 4);
    EXPECT_EQ(DataManager::gameData().player.TurnSpeed, 1.5);
    EXPECT_EQ(prefs->GetString(NameCode::PreData), stored);
    EXPECT_FALSE(log::Enabled());  // the load switches the log off
    // Switched on again so that the next pass proves its own load turned the log off, and later
    // tests do not inherit the silence.
    log::SetEnabled(true);
  }
}

TEST_F(DataManagerTest, BalanceSurvivesAReload) {
  Load();
  DataManager::gameData().player.Money += 55;
  DataManager::UpdateData(DataManager::gameData());
  EXPECT_EQ(prefs->GetString(NameCode::PreData), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":55}})");
  // A null argument reads the store again instead of saving, so the 55 has to come from the text
  // just written.
  DataManager::UpdateData(nullptr);
  EXPECT_EQ(DataManager::gameData().player.Money, 55);
}

TEST_F(DataManagerTest, UnreadableTextFallsBackAndIsKept) {
  std::vector<std::string> errors;
  log::SetSink([&](std::string_view l, bool error) {
    if (error) errors.emplace_back(l);
  });
  prefs->SetString(NameCode::PreData, "{\"player\": broken");
  // With the first backup key taken, the broken text must go to the next numbered one, leaving the
  // older backup as it was.
  prefs->SetString(DataManager::kBackupKey, "an older backup");
  Load();
  // The sink refers to the local errors vector, so it has to be replaced before the test returns.
  log::SetSink({});
  EXPECT_EQ(DataManager::gameData().player.TurnSpeed, 1.5);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Data.backup.2"), std::string::npos) << errors[0];
  EXPECT_EQ(prefs->GetString("Data.backup.2"), "{\"player\": broken");
  EXPECT_EQ(prefs->GetString(DataManager::kBackupKey), "an older backup");
  // The broken text stays until the first save replaces it.
  EXPECT_EQ(prefs->GetString(NameCode::PreData), "{\"player\": broken");
}

TEST_F(DataManagerTest, ARecordOfTheWrongTypeOrRangeIsKeptAndTheGameStarts) {
  const std::function<void(PreferenceStore&)> kStored[] = {
      [](PreferenceStore& p) { p.SetInt(NameCode::PreData, 7); },
      [](PreferenceStore& p) { p.SetFloat(NameCode::PreData, 2.5f); },
      [](PreferenceStore& p) { p.SetString(NameCode::PreData, R"({"player":{"Money":1e400}})"); },
      [](PreferenceStore& p) { p.SetString(NameCode::PreData, R"({"player":{"Money":"x"}})"); },
  };
  for (const auto& store : kStored) {
    // Also clears the backup of the pass before; otherwise the first backup key would be taken and
    // this record would land under a numbered one.
    prefs->DeleteAll();
    store(*prefs);
    const PrefEntry before = *prefs->GetEntry(NameCode::PreData);
    std::vector<std::string> errors;
    log::SetSink([&](std::string_view l, bool error) {
      if (error) errors.emplace_back(l);
    });
    DataManager::UpdateData(nullptr);
    log::SetSink({});
    SCOPED_TRACE(PrefTypeName(before.type));
    EXPECT_EQ(DataManager::gameData().player.TurnSpeed, 1.5);
    EXPECT_EQ(errors.size(), 1u);
    const std::optional<PrefEntry> kept = prefs->GetEntry(DataManager::kBackupKey);
    ASSERT_TRUE(kept);
    // The backup is a copy of the entry with its type: the int 7 stays an int and is not turned
    // into text.
    EXPECT_EQ(kept->type, before.type);
    EXPECT_EQ(kept->intValue, before.intValue);
    EXPECT_EQ(kept->floatValue, before.floatValue);
    EXPECT_EQ(kept->stringValue, before.stringValue);
    // The first coin then saves a readable record; the backup stays.
    DataManager::UpdateData(DataManager::gameData());
    EXPECT_EQ(prefs->GetString(NameCode::PreData), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":0}})");
    EXPECT_TRUE(prefs->HasKey(DataManager::kBackupKey));
  }
}

TEST_F(DataManagerTest, SceneScopedKeysAndDoOnce) {
  EXPECT_EQ(DataManager::GetKey("k"), -1);
  EXPECT_EQ(DataManager::GetFloatKey("f"), -1.0f);
  DataManager::SetKey("k", 3);
  // The stored name is the scene's name followed by the key, here "Level" + "k".
  EXPECT_EQ(prefs->GetInt("Levelk"), 3);
  {
    Scene other{"Other"};
    EXPECT_EQ(DataManager::GetKey("k"), -1);
  }
  int runs = 0;
  DataManager::DoOnce("once", [&] { ++runs; });
  DataManager::DoOnce("once", [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  std::vector<bool> passed;
  DataManager::DoOnce("flag", [&](bool v) { passed.push_back(v); });
  DataManager::DoOnce("flag", [&](bool v) { passed.push_back(v); });
  // The form taking a bool runs its callback on every call and does not mark the key itself. It
  // passes true until the caller sets the key, so the three calls give true, true, false.
  DataManager::SetKey("flag", 5);
  DataManager::DoOnce("flag", [&](bool v) { passed.push_back(v); });
  EXPECT_EQ(passed, (std::vector<bool>{true, true, false}));
  DataManager::SetCommonKey("c", 9);
  EXPECT_EQ(DataManager::GetCommonKey("c"), 9);
}
