#pragma once
// Input state for one frame: touches, mouse buttons and position, keys and
// the gamepad. Fed between frames by the window or a script; read by
// components during the frame. Positions are pixels from the bottom-left
// corner. The mouse's primary button also acts as touch 0 (finger id 0).
// Every connected gamepad feeds the one gamepad state: a single player
// picks up whichever is at hand.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space, Escape, Return, Left, Right, Up, Down, F11, Count
};
// "D", "Space", "Escape"...; Key::Unknown for any other text.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// Gamepad buttons and axes in the common layout of SDL's controller mapping
// (A at the bottom of the face buttons, Start right of centre).
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
// Stick axes run -1..1, x to the right and y up; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// "A", "DPadLeft"... and "LeftX"...; Count for any other text.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
PadAxis PadAxisFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);

struct InputEvent;

class Input {
public:
  static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  bool GetMouseButtonDown(int b) const { return Valid(b) && down_[b]; }
  bool GetMouseButton(int b) const { return Valid(b) && held_[b]; }
  bool GetMouseButtonUp(int b) const { return Valid(b) && up_[b]; }
  Vec2 MousePosition() const { return mouse_; }
  bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
  bool GetKey(Key k) const { return keysHeld_[static_cast<int>(k)]; }
  bool GetPadButtonDown(PadButton b) const { return padDown_[static_cast<int>(b)]; }
  bool GetPadButton(PadButton b) const { return padHeld_[static_cast<int>(b)]; }
  float GetPadAxis(PadAxis a) const { return padAxes_[static_cast<int>(a)]; }

  // Called once before the events of a new frame are fed: per-frame flags
  // clear, Began and Moved touches turn Stationary, Ended touches disappear.
  void BeginFrame();

  // Mouse events; button 0 also drives touch 0.
  void MouseMove(Vec2 position);
  void MouseDown(int button, Vec2 position);
  void MouseUp(int button, Vec2 position);
  // Touch events; finger 0 also drives mouse button 0.
  void TouchDown(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);
  void TouchUp(int fingerId, Vec2 position);
  void KeyDown(Key k);
  void KeyUp(Key k);
  void PadButtonDown(PadButton b);
  void PadButtonUp(PadButton b);
  void PadAxisMotion(PadAxis a, float value);
  // A gamepad went away: its buttons are let go and its sticks centred.
  void PadRemoved();
  // Releases everything (the window lost focus, say).
  void Clear();

  // Sees every change fed through the calls above, in order (a recorder).
  void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

private:
  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
  Touch* FindTouch(int fingerId);
  void SetTouchDown(int fingerId, Vec2 p);
  void SetTouchMove(int fingerId, Vec2 p);
  void SetTouchUp(int fingerId, Vec2 p);
  void SetButtonDown(int b, Vec2 p);
  void SetButtonUp(int b, Vec2 p);
  void Notify(const InputEvent& e) const;

  std::vector<Touch> touches_;
  std::vector<int> endNextFrame_;  // fingers that went down and up in one frame
  bool down_[kMouseButtons] = {};
  bool held_[kMouseButtons] = {};
  bool up_[kMouseButtons] = {};
  Vec2 mouse_{0.0f};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysHeld_[static_cast<int>(Key::Count)] = {};
  bool padDown_[static_cast<int>(PadButton::Count)] = {};
  bool padHeld_[static_cast<int>(PadButton::Count)] = {};
  float padAxes_[static_cast<int>(PadAxis::Count)] = {};
  std::function<void(const InputEvent&)> observer_;
};

}  // namespace eng
