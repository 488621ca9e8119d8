/*
 * Polls the developer keys and requests screenshots. Update calls Shoot, which takes its folder
 * from ShotFolder, creates it, builds a file name with a random part and passes the full path to
 * eng::ScreenCapture. SizeText supplies the screen size for both the folder and the file name.
 */
#include "tools/screen_shot.h"

#include <uuid.h>

#include <filesystem>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/data_folder.h"
#include "platform/render/screen_capture.h"

namespace {

// Built by appending: GCC 12's -O3 misreads an in-place replace as an
// overlapping copy (-Wrestrict).
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  // Each search resumes after the last match, so inserted text is not searched again. The from
  // text must not be empty, or start would never move forward.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

// 32 lowercase hexadecimal digits in groups of 8-4-4-4-12.
std::string NewGuid() {
  uuid_t id;
  uuid_generate_random(id);
  // Room for 36 characters and the terminating null.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

// "1080x1920": the screen's width and height in pixels.
std::string SizeText(const eng::Scene& scene) {
  return std::to_string(scene.ScreenWidth()) + "x" + std::to_string(scene.ScreenHeight());
}

}  // namespace

void ScreenShot::ShowTxt(const std::string& txt) { eng::log::Info("t---->" + txt); }

void ScreenShot::Update() {
  eng::Scene& scene = GetScene();
  const eng::Input& input = scene.GetInput();
  if (input.GetMouseButtonDown(2) && usingSingleScreenShot) Shoot();
  // Space is handled before A, so time runs if both go down in the same frame.
  if (input.GetKeyDown(eng::Key::Space)) scene.GetTime().SetTimeScale(0.0f);
  if (input.GetKeyDown(eng::Key::A)) scene.GetTime().SetTimeScale(1.0f);
}

std::string ScreenShot::ShotFolder() const {
  // The slash left by the replacement separates the folder from the product name: /game/Assets
  // becomes /game/ and the name follows directly.
  return ReplaceAll(eng::DataFolder(), "/Assets", "/") + eng::ProductName() + "_Screenshot/" + SizeText(GetScene());
}

void ScreenShot::Shoot() {
  std::string folder;
  try {
    folder = ShotFolder();
    std::filesystem::create_directories(folder);
  } catch (const std::exception& e) {
    // No folder, no picture; the game goes on.
    eng::log::Error(std::string("screenshot: ") + e.what());
    return;
  }
  const std::string fileName = SizeText(GetScene()) + "_" + NewGuid() + ".png";
  GetScene().GetSystem<eng::ScreenCapture>().Request(folder + "/" + fileName);
  eng::log::Info("***Screenshot" + fileName + "***");
}
