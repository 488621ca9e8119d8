#pragma once
// The three upgrade lines as tables of grades. Grades count from 1; a row
// holds the values in effect while its grade is owned and the price of the
// next grade. The tables are data files under assets/upgrades/.

#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

struct Data_Speed {
  float Speed = 0;      // forward speed of the character and the train
  float DropSpeed = 0;  // fall factor of the character
  int NeedMoney = 0;    // price of the next grade
  static void Reflect(eng::StructBuilder<Data_Speed>& b);
};

struct Data_Carriage {
  int ChildIndex = 0;  // slot layout used by every carriage
  int Layer = 0;       // stacked slot layers in every carriage
  int NeedMoney = 0;
  eng::Vec3 DiamondEndScale{1.0f};  // scale of a good once it has landed
  static void Reflect(eng::StructBuilder<Data_Carriage>& b);
};

struct Data_RailCount {
  int Count = 0;  // rail budget of a run
  int NeedMoney = 0;
  static void Reflect(eng::StructBuilder<Data_RailCount>& b);
};

// One table: rows as authored, the current grade, and the index by grade.
template <class Row>
struct UpgradeTable {
  int level = 1;
  std::vector<Row> rows;
  std::map<int, Row> index;

  // Fills the index: grade k -> a copy of row k.
  void Init() {
    for (int k = 1; k <= static_cast<int>(rows.size()); ++k) index.emplace(k, rows[static_cast<size_t>(k - 1)]);
  }
  int MaxGrade() const { return static_cast<int>(rows.size()); }
  bool IsMax() const { return level >= MaxGrade(); }
  // A stored grade outside the table (after the table was shortened, say)
  // is taken as the nearest grade.
  int ClampGrade(int grade) const { return grade < 1 ? 1 : (grade > MaxGrade() ? MaxGrade() : grade); }
  const Row& Current() const { return index.at(level); }
};

struct UpgradeData_Speed : UpgradeTable<Data_Speed> {
  static void Reflect(eng::StructBuilder<UpgradeData_Speed>& b);
  std::string Validate() const;
};

struct UpgradeData_Carriage : UpgradeTable<Data_Carriage> {
  static void Reflect(eng::StructBuilder<UpgradeData_Carriage>& b);
  std::string Validate() const;
};

struct UpgradeData_RailCount : UpgradeTable<Data_RailCount> {
  static void Reflect(eng::StructBuilder<UpgradeData_RailCount>& b);
  std::string Validate() const;
};
