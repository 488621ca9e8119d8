// Input scripts: any text is refused or parsed; a parsed script then feeds
// a few seconds of frames without unbounded memory or undefined behaviour.

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/core/input.h"
#include "platform/loop/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(fuzz::Text(data, size));
  } catch (const nlohmann::json::exception&) {
    return 0;
  }
  try {
    eng::InputScript script = eng::InputScript::Parse(doc);
    eng::Input input;
    for (int frame = 1; frame <= 600 && !script.Finished(); ++frame) {
      input.BeginFrame();
      script.Apply(input, frame, frame / 60.0);
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
