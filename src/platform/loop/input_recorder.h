#pragma once
// Notes every change fed into a scene's input, whoever feeds it (the window,
// a bot, a script), under the number of the frame it is fed for, as the
// frame-timed events of an input script (see input_script.h). Replaying them
// before the same frames at the same frame time repeats the session exactly.
//
//   InputRecorder recorder(scene);
//   ... frames run ...
//   doc["events"] = recorder.Events();

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/input_event.h"

namespace eng {

class Scene;

class InputRecorder {
public:
  explicit InputRecorder(Scene& scene);
  ~InputRecorder();  // stops listening
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Notes the screen size for the next frame when it differs from the last noted.
  void NoteScreen(int width, int height);
  const nlohmann::json& Events() const;

private:
  void Note(const InputEvent& e);

  Scene& scene_;
  std::unique_ptr<nlohmann::json> events_;  // an array; JSON stays out of this header
  int width_ = 0, height_ = 0;
};

}  // namespace eng
