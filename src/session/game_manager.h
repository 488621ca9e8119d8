#pragma once
// The session: holds the run's state and is its one writer: it starts the
// run on the first tap, and the player and the rail layer end it through
// Complete(), Finish() and Fail(), which also stop the character and open the
// result panels. It switches between the main and the level camera and knows
// the level's two sell points.

#include "foundation/singleton_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/reflect_fwd.h"
#include "foundation/run_owner.h"

class GameManager : public SingletonManager<GameManager>, public RunOwner {
public:
  GameStateEnum gameState = GameStateEnum::Ready;
  eng::Ref<eng::VirtualCamera> cinema_Main;  // accompanies the character
  eng::Ref<eng::GameObject> tapToStart;      // the tap-to-start hint
  // While the upgrade cards are up: a view from further back that shows the
  // runner and the whole train above the cards. The first tap hands over to
  // the main camera over `readyBlendTime` seconds. Unset: the main camera
  // from the start, as the game first did.
  eng::Ref<eng::VirtualCamera> cinema_Ready;
  float readyBlendTime = 1.2f;

  // Seconds a fall or splash is shown (camera shake, failure pulse) before
  // the restart panel; 0 opens the panel in the failing frame, as the game
  // first did. Running out of rails opens it at once either way.
  float failPanelDelay = 1.2f;
  float failShake = 0.25f;  // largest shake of the view at the fall, metres; 0: none
  // After the end point: seconds until the goods are sold, then until the
  // completed panel. With `winPanelAfterLastSale` at 0 or more the panel
  // follows the last sale by that many seconds instead of the fixed wait.
  float sellDelay = 1.0f;
  float winPanelDelay = 3.0f;
  float winPanelAfterLastSale = 0.4f;
  // From the finish line the level camera rides along with the train, at the
  // offset that brings it to its authored place as the train stops, so the
  // train and the station share the shot on the way in; false keeps it at
  // its authored place, where the train enters the shot only at the end.
  bool levelCameraRidesTrain = true;

  static void Reflect(eng::TypeBuilder<GameManager>& t);

  // Also provides the session to the folders below it (RunOwner).
  void Awake() override;
  void Start() override;
  void Update() override;

  // Takes the current level's camera and sell points, state Ready, hint shown,
  // the ready view live.
  void Init();
  GameStateEnum State() const override { return gameState; }
  // Priorities of the main and the level camera, and the brain's blend time.
  void CutCinemaCamera(int cine_Main, int cine_Level, float cutTime) override;
  // The finish line is crossed: state Completed, the level camera takes over,
  // GameCompletedEvent is raised.
  void Complete() override;
  // The end point is reached: state Finish, character and train stop, the
  // goods are sold and the completed panel follows.
  void Finish() override;
  // The run fails: state Failed, character and train stop, and (after the
  // fall is shown) the restart panel opens. A second failure while the first
  // is being shown changes nothing.
  void Fail(RunFailure cause) override;
  RunFailure FailureCause() const override { return failure_; }
  // The text a player reads for a cause: the restart panel's title.
  static const char* FailureTitle(RunFailure cause);

  // Goods on their way to a sell point after the end: the completed panel
  // waits for the last of them.
  void SaleStarted() override { ++pendingSales_; }
  void SaleDone();

  // One of the two sell points, at random.
  eng::Vec3 GetSellPos() const override;
  // The coin flight: `count` coin images stream from `pos` to the coin icon,
  // then `price` is credited. Start it on the component it belongs to.
  // With `sale` the credit ends one of the sales SaleStarted() counted.
  eng::Routine PickMoney(eng::GameObject* pos, int count, bool scale, int price, bool sale = false) override;

private:
  void GameStart();
  eng::Routine GameFinish();
  eng::Routine ShowFailure(RunFailure cause);
  // The view shakes about the live virtual camera's aim, dying away over `seconds`.
  eng::Routine Shake(float seconds);
  void OpenPanel(const eng::Ref<eng::Transform>& panel);
  // The level camera follows the train to where the train will stop.
  void LevelCameraRidesTrain();

  eng::Ref<eng::Transform> UI;  // the money panel's coin icon
  eng::Ref<eng::VirtualCamera> cinema_Level;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::Transform> sellPos_;
  eng::Ref<eng::Transform> _sellPos;
  RunFailure failure_ = RunFailure::OffTrack;
  int pendingSales_ = 0;
  int runId_ = 0;  // a level change ends the routines of the run before it
};
