#include "app/play_quality.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/gl.h"
#include "platform/render/quality_choice.h"
#include "platform/render/render_host.h"
#include "platform/window/main_loop.h"

namespace app {

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

nlohmann::json QualityJson(const eng::RenderQuality& q) {
  return {{"msaa", q.msaaSamples},
          {"shadows", q.softShadows ? "soft" : "hard"},
          {"shadow_map", q.shadowMapSize},
          {"render_scale", Round2(q.renderScale)}};
}

std::string RendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

eng::QualityMode ModeAtStart(eng::Scene& scene, const PlayQualityOptions& options) {
  if (options.mode) return *options.mode;
  const eng::QualityChoice* choice = scene.FindSystem<eng::QualityChoice>();
  return choice ? choice->mode : eng::QualityMode::Auto;
}

}  // namespace

std::optional<eng::QualityMode> ParseQualityMode(OptionParser& opts) {
  const std::optional<std::string> name = opts.Value("--quality");
  if (!name) return std::nullopt;
  const std::optional<eng::QualityMode> mode = eng::QualityModeNamed(*name);
  if (!mode) throw UsageError{"--quality must be auto, high or low, not \"" + *name + "\""};
  return mode;
}

PlayQualityOptions ParsePlayQuality(OptionParser& opts) {
  PlayQualityOptions out;
  out.mode = ParseQualityMode(opts);
  out.msaa = opts.Int("--msaa", 0);
  out.hardShadows = opts.Flag("--hard-shadows");
  return out;
}

void PlayQuality::BeforeWindow() { eng::ShareUsableCpusWithRasteriser(); }

PlayQuality::PlayQuality(eng::Scene& scene, const PlayQualityOptions& options, int width, int height)
    : scene_(scene),
      options_(options),
      governor_(ModeAtStart(scene, options),
                eng::StartingQualityStep(eng::UsableCpuCount(), eng::KindOfRenderer(RendererName()),
                                         static_cast<long long>(width) * height)),
      usableCpus_(eng::UsableCpuCount()),
      software_(eng::KindOfRenderer(RendererName()) == eng::RendererKind::Software),
      finishFrames_(software_ && !eng::kBrowserPacesFrames) {
  // The browser's canvas multisamples itself (see the window's options).
  if constexpr (eng::kBrowserPacesFrames) options_.msaa = 0;
  startQuality_ = Current();
  if (const eng::QualityChoice* choice = scene_.FindSystem<eng::QualityChoice>()) seenChoice_ = choice->mode;
}

eng::RenderQuality PlayQuality::Current() const {
  eng::RenderQuality q = governor_.Quality();
  if (options_.msaa) q.msaaSamples = *options_.msaa;
  if (options_.hardShadows) q.softShadows = false;
  // The browser's canvas is multisampled, and a blit may not draw into a
  // multisampled framebuffer: there the view is always the canvas's size.
  if constexpr (eng::kBrowserPacesFrames) q.renderScale = 1.0f;
  return q;
}

void PlayQuality::BeginFrame() {
  frameStart_ = Clock::now();
  // A choice made in the settings panel holds from this frame on.
  if (const eng::QualityChoice* choice = scene_.FindSystem<eng::QualityChoice>(); choice && choice->mode != seenChoice_) {
    seenChoice_ = choice->mode;
    governor_.SetMode(choice->mode);
  }
}

void PlayQuality::Draw(eng::SceneRenderer& renderer, int width, int height, bool first) {
  const eng::RenderQuality q = Current();
  renderer.Environment().shadow.filter = q.softShadows ? eng::ShadowFilter::Pcf3x3 : eng::ShadowFilter::Pcf2x2;
  if (q.shadowMapSize != appliedShadowMap_) {
    renderer.SetShadowMapSize(q.shadowMapSize);
    appliedShadowMap_ = q.shadowMapSize;
  }
  const eng::ViewTarget::View view = view_.Begin(width, height, first ? 0 : q.msaaSamples, first ? 1.0f : q.renderScale);
  renderer.RenderView(view.width, view.height, view.framebuffer);
  view_.Present(0);
  renderer.RenderUi(width, height, 0);
  // A software rasteriser draws on this machine's own processors while the
  // loop waits for the swap, so the time to the swap hid its work and the
  // governor saw room that was not there (it stepped up into frames twice as
  // dear). Finishing here costs nothing: the wait that follows only sleeps
  // the rest of the frame, and the frame's work is now all of the frame.
  if (finishFrames_) glFinish();
}

void PlayQuality::AfterSwap(double waitedSeconds) {
  const Clock::time_point now = Clock::now();
  if (lastSwap_) intervals_.Add(Ms(now - *lastSwap_));
  lastSwap_ = now;
  governor_.AddFrame(Ms(now - frameStart_) - waitedSeconds * 1000.0);
}

void PlayQuality::AddTo(RunReport& report) const {
  nlohmann::json steps = nlohmann::json::array();
  for (const eng::QualityGovernor::Change& c : governor_.Changes()) {
    steps.push_back({{"frame", c.frame},
                     {"from", c.from},
                     {"to", c.to},
                     {"window_p90_ms", Round2(c.p90Ms)},
                     {"settings", QualityJson(eng::QualityLadder()[static_cast<std::size_t>(c.to)])}});
  }
  report.SetExtra("quality", {{"mode", eng::QualityModeName(governor_.Mode())},
                    {"usable_cpus", usableCpus_},
                    {"renderer", RendererName()},
                    {"software", software_},
                    {"start", QualityJson(startQuality_)},
                    {"end", QualityJson(Current())},
                    {"end_step", governor_.Step()},
                    {"steps", steps}});
  report.SetExtra("frames_shown", {{"intervals", intervals_.Count()},
                         {"median_ms", Round2(intervals_.Quantile(0.5))},
                         {"p95_ms", Round2(intervals_.Quantile(0.95))},
                         {"p99_ms", Round2(intervals_.Quantile(0.99))},
                         {"over_16_7_ms_share", std::round(intervals_.ShareOver(16.7) * 10000.0) / 10000.0}});
}

}  // namespace app
