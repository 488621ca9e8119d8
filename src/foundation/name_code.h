#pragma once
// Every string two parts of the game must agree on, written once: collider
// tags, event names, preference keys, pool names, names of UI nodes looked up
// by name, animator parameters, and the scene's layer numbers. Code reads
// these entries and never repeats the literals.

// Not used by the game; kept beside the table as its companion switch values.
enum class IsEnable { No = 0, Yes = 1 };

class NameCode {
public:
  // Scene, pool and object names
  static constexpr const char* Scene_Excessive = "ExcessiveScene";
  static constexpr const char* PoolCoin = "Coin";
  static constexpr const char* PoolUICoin = "UICoin";
  static constexpr const char* ObjGameObjectName = "GameObjectName";
  static constexpr const char* ObjWSJoystick = "WSJoystick";

  // Upgrade-value groups
  static constexpr const char* PIsEnable = "IsEnable";
  static constexpr const char* PCost = "Cost";
  static constexpr const char* PStep = "Step";
  static constexpr const char* SMelt = "Melt";
  static constexpr const char* SShatter = "Shatter";
  static constexpr const char* SSum = "Sum";
  static constexpr const char* SCount = "Count";

  // Collider tags
  static constexpr const char* Player = "Player";
  static constexpr const char* FinishLine = "FinishLine";
  static constexpr const char* End = "End";
  static constexpr const char* Failed = "Failed";

  // Event names
  static constexpr const char* GameCompletedEvent = "GameCompletedEvent";
  static constexpr const char* GameFinishEvent = "GameFinishEvent";
  static constexpr const char* UpgradeValueEvent = "UpgradeValueEvent";
  static constexpr const char* UpgradeCapacityEvent = "UpgradeCapacityEvent";
  static constexpr const char* GameReStartEvent = "GameReStartEvent";

  // Scene layers
  static constexpr int LayerDefault = 0;
  static constexpr int LayerTransparentFX = 1;
  static constexpr int LayerIgnoreRaycast = 2;
  static constexpr int LayerGround = 3;
  static constexpr int LayerWater = 4;
  static constexpr int LayerUI = 5;

  // Preference keys; case and prefixes are part of the saved format.
  static constexpr const char* PreleveNo = "leveNo";
  static constexpr const char* PreCameraTarget = "CameraTarget";
  static constexpr const char* PreData = "Data";
  static constexpr const char* PreSound = "sound";
  static constexpr const char* PreVibrator = "vibrator";
  static constexpr const char* PreQuality = "quality";  // 0 auto, 1 high, 2 low
  static constexpr const char* PreSpeedGrade = "SpeedGrade";
  static constexpr const char* PreCapacityGrade = "CapacityGrade";
  static constexpr const char* PreRailCountGrade = "PreRailCountGrade";
  static constexpr const char* LevelNum = "LevelNum";

  // Names of the audio sources played by name
  static constexpr const char* SoundCoin = "coin";
  static constexpr const char* SoundEngine = "engine";
  static constexpr const char* SoundPickup = "pickup";
  static constexpr const char* SoundRecycle = "recycle";
  static constexpr const char* SoundSmash = "smash";
  static constexpr const char* SoundUpgrade = "upgrade";
  static constexpr const char* SoundGlassbreak = "glassbreak";
  // Moments of this game's own, beyond the names above.
  static constexpr const char* SoundWhoosh = "whoosh";
  static constexpr const char* SoundWin = "win";
  static constexpr const char* SoundFail = "fail";
  static constexpr const char* SoundClick = "click";

  // UI node names
  static constexpr const char* UISettingBtn = "SettingBtn";
  static constexpr const char* UISound = "S-On-OFF";
  static constexpr const char* UIVibrator = "V-On-OFF";
  static constexpr const char* UIQuality = "Q-Choice";
  static constexpr const char* UIProcess = "Process";
  static constexpr const char* UIUpgradeBtn = "UpgradeBtn";
  static constexpr const char* UICloseBtn = "CloseBtn";
  static constexpr const char* UINeedGoodsTips = "NeedGoodsTips";
  static constexpr const char* UIGoodsIcon = "GoodsIcon";
  static constexpr const char* UIGoodsCount = "GoodsCount";
  static constexpr const char* UICoinCount = "CoinCount";
  static constexpr const char* UIMilkCount = "MilkCount";
  static constexpr const char* UICoinIcon = "CoinIcon";
  static constexpr const char* UICount = "Count";
  static constexpr const char* UIImage = "Image";
  static constexpr const char* UIImgTips = "ImgTips";
  static constexpr const char* UITextTips = "TextTips";

  // Shop panel node names
  static constexpr const char* ShopPan_CloseBtn = "CloseBtn";
  static constexpr const char* ShopPan_SpeedBtn = "Speed_Btn";
  static constexpr const char* ShopPan_Capacity = "Capacity_Btn";
  static constexpr const char* ShopPan_Tools = "Tools_Btn";

  // Animator parameters
  static constexpr const char* AWalk = "Walk";
  static constexpr const char* ASite = "Site";
  static constexpr const char* ASleep = "Sleep";
  static constexpr const char* ARun = "Run";
  static constexpr const char* AFly = "Fly";
  static constexpr const char* ASpeed = "Speed";
  static constexpr const char* ACarryState = "CarryState";

  // Goods counters
  static constexpr const char* FMilkCount = "MilkCount";
  static constexpr const char* FEggCount = "EggCount";
  static constexpr const char* FFlour = "Flour";
  static constexpr const char* FDrink = "Drink";
  static constexpr const char* FCake = "Cake";
};
