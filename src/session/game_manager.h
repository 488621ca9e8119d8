#pragma once
// The session: holds the run's state, starts the run on the first tap,
// switches between the main and the level camera, and knows the level's two
// sell points.

#include "foundation/singleton_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/reflect_fwd.h"
#include "session/game_state.h"

class GameManager : public SingletonManager<GameManager> {
public:
  GameStateEnum gameState = GameStateEnum::Ready;
  eng::Ref<eng::VirtualCamera> cinema_Main;  // accompanies the character
  eng::Ref<eng::GameObject> tapToStart;      // the tap-to-start hint

  static void Reflect(eng::TypeBuilder<GameManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Takes the current level's camera and sell points, state Ready, hint shown.
  void Init();
  // Priorities of the main and the level camera, and the brain's blend time.
  void CutCinemaCamera(int cine_Main, int cine_Level, float cutTime);
  // One of the two sell points, at random.
  eng::Vec3 GetSellPos() const;
  // The coin flight: `count` coin images stream from `pos` to the coin icon,
  // then `price` is credited. Start it on the component it belongs to.
  eng::Routine PickMoney(eng::GameObject* pos, int count, bool scale, int price);

private:
  void GameStart();

  eng::Ref<eng::Transform> UI;  // the money panel's coin icon
  eng::Ref<eng::VirtualCamera> cinema_Level;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::Transform> sellPos_;
  eng::Ref<eng::Transform> _sellPos;
};
