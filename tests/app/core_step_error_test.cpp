// An exception thrown by one step of a component is logged with the object
// path and the component type, recorded, and the frame goes on.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "log_capture.h"
#include "app/run_report.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// Throws from the step named by `failIn`, and counts the steps that ran.
class Faulty : public Component {
public:
  // Left empty it matches no step, so the component stays healthy.
  std::string failIn;
  int updates = 0, lateUpdates = 0;
  void Start() override { Fail("Start"); }
  void FixedUpdate() override { Fail("FixedUpdate"); }
  void Update() override {
    // Counted before the throw, so a failing step still counts as one that ran.
    ++updates;
    Fail("Update");
  }
  void LateUpdate() override {
    ++lateUpdates;
    Fail("LateUpdate");
  }

private:
  void Fail(const char* step) const {
    if (failIn == step) throw std::runtime_error(std::string("broke in ") + step);
  }
};

}  // namespace

// Breaks each of the four steps in turn on one component, with a healthy one beside it, and checks
// that both reach the end of the frame.
TEST(StepErrors, AThrowingStepIsLoggedAndTheFrameGoesOn) {
  for (const char* step : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
    SCOPED_TRACE(step);
    // A fresh capture and scene for each step, so the first error found below belongs to this
    // step.
    LogCapture log;
    Scene scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", &root.GetTransform());
    Faulty* faulty = child.AddComponent<Faulty>();
    faulty->failIn = step;
    Faulty* healthy = scene.CreateGameObject("Other").AddComponent<Faulty>();
    scene.Frame(0.05f);  // long enough for a fixed step
    EXPECT_EQ(healthy->updates, 1);
    EXPECT_EQ(healthy->lateUpdates, 1);
    EXPECT_EQ(faulty->lateUpdates, 1);  // the rest of its own frame still runs
    // At least one rather than exactly one, since a frame this long may hold several fixed steps
    // that each throw. It also makes sure front() has something to return.
    ASSERT_GE(scene.StepErrorCount(), 1);
    const StepError& e = scene.StepErrors().front();
    EXPECT_EQ(e.object, "Root/Child");
    EXPECT_EQ(e.step, step);
    EXPECT_EQ(e.message, std::string("broke in ") + step);
    EXPECT_EQ(e.frame, 1);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("Root/Child"), std::string::npos) << log.errors.front();
    // Searches for the component name taken from the record, so log and record must agree on it.
    EXPECT_NE(log.errors.front().find(e.component), std::string::npos) << log.errors.front();
  }
}

TEST(StepErrors, TheRunReportListsThem) {
  LogCapture log;
  Scene scene;
  scene.CreateGameObject("Loop").AddComponent<Faulty>()->failIn = "Update";
  // One frame, and so one throw from Update: the report must show a single entry and a count of 1.
  scene.Frame(0.0f);
  const nlohmann::json report = app::RunReport(scene).ToJson();
  ASSERT_EQ(report["errors"].size(), 1u);
  EXPECT_EQ(report["errors"][0]["object"], "Loop");
  EXPECT_EQ(report["errors"][0]["step"], "Update");
  EXPECT_EQ(report["errors"][0]["message"], "broke in Update");
  EXPECT_EQ(report["errorCount"], 1);
}

TEST(StepErrors, AnErrorEveryFrameKeepsTheFirstOnesAndCountsAll) {
  LogCapture log;
  Scene scene;
  scene.CreateGameObject("Loop").AddComponent<Faulty>()->failIn = "Update";
  // Goes 20 frames past the cap with one throw in each, so the total must reach the cap plus 20
  // while the kept list stops at the cap.
  const int frames = static_cast<int>(Scene::kMaxKeptStepErrors) + 20;
  for (int i = 0; i < frames; ++i) scene.Frame(0.0f);
  EXPECT_EQ(scene.StepErrorCount(), frames);
  EXPECT_EQ(scene.StepErrors().size(), Scene::kMaxKeptStepErrors);
}
