/*
 * Checks authored upgrade tables and returns the first problem as text, or an empty string when
 * there is none. Check handles what the tables share, and each Validate passes in the rules for
 * its own row type.
 */
#include "progress/upgrade_tables.h"

namespace {

template <class Table, class RowCheck>
std::string Check(const Table& t, RowCheck check) {
  // Without rows ClampGrade would give grade 0, and Current() would throw for want of an index
  // entry.
  if (t.rows.empty()) return "an upgrade table needs at least one row";
  for (size_t i = 0; i < t.rows.size(); ++i) {
    // Counted from 1, like the grades.
    const std::string row = "row " + std::to_string(i + 1) + ": ";
    if (t.rows[i].NeedMoney < 0) return row + "NeedMoney must not be negative";
    const std::string problem = check(t.rows[i]);
    if (!problem.empty()) return row + problem;
  }
  return "";
}

}  // namespace

std::string UpgradeData_Speed::Validate() const {
  return Check(*this, [](const Data_Speed& r) -> std::string {
    if (r.Speed <= 0) return "Speed must be positive";
    if (r.DropSpeed < 0) return "DropSpeed must not be negative";
    return "";
  });
}

std::string UpgradeData_Carriage::Validate() const {
  return Check(*this, [](const Data_Carriage& r) -> std::string {
    if (r.ChildIndex < 0) return "ChildIndex must not be negative";
    if (r.Layer < 1) return "Layer must be at least 1";
    return "";
  });
}

std::string UpgradeData_RailCount::Validate() const {
  return Check(*this, [](const Data_RailCount& r) -> std::string {
    if (r.Count < 1) return "Count must be at least 1";
    return "";
  });
}
