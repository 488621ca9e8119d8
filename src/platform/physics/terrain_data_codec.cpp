// The terrain's two data forms read from and written to scene data: a
// height grid and a triangle mesh, each checked whole as it is read.
#include "platform/physics/terrain_data.h"

#include "platform/core/field_codec.h"

namespace eng {

void FieldCodec<HeightGrid>::Read(const nlohmann::json& j, HeightGrid& g, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object with cellSize and heights");
  // Starts from the defaults, so nothing of an earlier value survives and an omitted cellSize
  // stays 1.
  g = HeightGrid{};
  bool hasColumns = false, hasRows = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::FieldScope scope(ctx, it.key());
    if (it.key() == "columns") {
      g.columns = codec::Integer(it.value(), ctx);
      hasColumns = true;
    } else if (it.key() == "rows") {
      g.rows = codec::Integer(it.value(), ctx);
      hasRows = true;
    } else if (it.key() == "cellSize") {
      // The heights key passes this loop untouched: reading it needs columns and rows, and the
      // keys come in sorted order, with rows after heights.
      g.cellSize = codec::Number(it.value(), ctx);
    } else if (it.key() != "heights") {
      ctx.Fail("unknown field (expected columns, rows, cellSize, heights)");
    }
  }
  // Tested before the lookup below, because operator[] on a const object is undefined for a
  // missing key.
  if (!j.contains("heights") || !j["heights"].is_array()) ctx.Fail("missing the array \"heights\"");
  const nlohmann::json& h = j["heights"];
  LoadContext::FieldScope scope(ctx, "heights");
  // The first element picks the form. An empty array counts as flat, so it needs both counts, and
  // only 0 × 0 then passes Problem().
  const bool nested = !h.empty() && h[0].is_array();
  if (nested) {
    const int rowCount = static_cast<int>(h.size());
    const int columnCount = static_cast<int>(h[0].size());
    // Counts given beside nested rows are only compared: [[0, 0, 0], [0, 2, 1]] is 2 rows of 3
    // columns whatever the fields say.
    if (hasRows && g.rows != rowCount)
      ctx.Fail("has " + std::to_string(rowCount) + " rows, but rows is " + std::to_string(g.rows));
    if (hasColumns && g.columns != columnCount)
      ctx.Fail("rows have " + std::to_string(columnCount) + " values, but columns is " + std::to_string(g.columns));
    g.rows = rowCount;
    g.columns = columnCount;
    for (size_t r = 0; r < h.size(); ++r) {
      LoadContext::FieldScope rowScope(ctx, r);
      // Samples go into one row-major list, so a short or long row would shift all samples after
      // it.
      if (!h[r].is_array() || static_cast<int>(h[r].size()) != columnCount)
        ctx.Fail("expected a row of " + std::to_string(columnCount) + " numbers, like the first row");
      for (const auto& v : h[r]) g.heights.push_back(codec::Number(v, ctx));
    }
  } else {
    if (!hasColumns || !hasRows) ctx.Fail("a flat heights array needs columns and rows");
    for (const auto& v : h) g.heights.push_back(codec::Number(v, ctx));
  }
  // For the flat form, this is where the number of heights is held against columns × rows.
  if (const std::string problem = g.Problem(); !problem.empty()) ctx.Fail(problem);
}

nlohmann::json FieldCodec<HeightGrid>::Write(const HeightGrid& g) {
  // Writes the flat form, so both counts must go along for Read to accept it.
  return {{"columns", g.columns}, {"rows", g.rows}, {"cellSize", g.cellSize}, {"heights", g.heights}};
}

void FieldCodec<TerrainMesh>::Read(const nlohmann::json& j, TerrainMesh& m, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object with vertices and indices");
  m = TerrainMesh{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::FieldScope scope(ctx, it.key());
    if (it.key() == "vertices")
      FieldCodec<std::vector<Vec3>>::Read(it.value(), m.vertices, ctx);
    else if (it.key() == "indices")
      FieldCodec<std::vector<int>>::Read(it.value(), m.indices, ctx);
    else
      ctx.Fail("unknown field (expected vertices, indices)");
  }
  // Checked after the loop, since the sorted keys bring indices in before the vertices they refer
  // to.
  if (const std::string problem = m.Problem(); !problem.empty()) ctx.Fail(problem);
}

nlohmann::json FieldCodec<TerrainMesh>::Write(const TerrainMesh& m) {
  return {{"vertices", FieldCodec<std::vector<Vec3>>::Write(m.vertices)}, {"indices", m.indices}};
}

// These match the extern template declarations in the header; without them, users of the header
// would not link.
template struct FieldOpsOf<HeightGrid>;
template struct FieldOpsOf<TerrainMesh>;

}  // namespace eng
