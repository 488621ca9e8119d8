// tracklayer export-model: writes a mesh of the library (a procedural prop)
// as a binary glTF file, the form a modelling tool exchanges, so the
// shipped models under assets/models/ are made from the builders.

#include <cstdio>
#include <optional>
#include <string>

#include "app/command.h"
#include "app/option_parser.h"
#include "app/register_game.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_library.h"

namespace app {
namespace {

constexpr const char* kExportModelUsage =
    "usage: tracklayer export-model --mesh NAME --out FILE.glb\n"
    "  Writes the library mesh NAME (rail, locomotive, crate, ...) as binary glTF.\n"
    "  --mesh NAME   the mesh to write\n"
    "  --out FILE    where to write it\n"
    "  --help        show this text\n";

}  // namespace

int RunExportModel(const Args& args) {
  OptionParser opts("export-model", args);
  if (opts.Flag("--help")) {
    std::fputs(kExportModelUsage, stdout);
    return 0;
  }
  const std::optional<std::string> mesh = opts.Value("--mesh");
  const std::optional<std::string> out = opts.Value("--out");
  opts.RejectRest();
  if (!mesh || !out) throw UsageError{"export-model needs --mesh NAME and --out FILE (see --help)"};
  RegisterAllComponents();  // the game's props join the library
  const int id = eng::MeshLibrary::Find(*mesh);
  if (id < 0) throw UsageError{"unknown mesh \"" + *mesh + "\" (known: " + eng::MeshLibrary::NameList() + ")"};
  try {
    eng::WriteGlbModel(eng::MeshLibrary::Build(id), *out);
  } catch (const eng::ModelError& e) {
    std::fprintf(stderr, "tracklayer: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace app
