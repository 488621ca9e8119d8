// Commands not built yet. Each moves to its own file when it lands.

#include "app/command.h"

namespace app {

int RunPlay(const Args&) { throw UsageError{"not available yet"}; }

}  // namespace app
