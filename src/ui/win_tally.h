#pragma once
// The reward on the completed panel: the coins this run earned count up
// from nothing ("+270") as the panel comes in, with a star burst behind the
// figure and a pop when the count lands. It watches from the canvas, which
// is always active, so it can note the balance when the run starts.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class WinTally : public eng::Component {
public:
  eng::Ref<eng::GameObject> panel;  // the completed panel
  eng::Ref<eng::Text> label;        // shows "+N"
  eng::Ref<eng::Image> burst;       // spins and swells behind the label
  float countTime = 0.9f;           // seconds from 0 to the run's earnings
  float burstTime = 0.7f;           // seconds the burst swells and fades

  static void Reflect(eng::TypeBuilder<WinTally>& t);

  void Update() override;

  // Coins the current run has earned so far: the balance now less the balance at the start tap.
  int Earned() const;
  // The figure shown `elapsed` seconds into the count toward `earned`.
  static int Shown(int earned, float elapsed, float countTime);

private:
  int startMoney_ = 0;
  bool running_ = false;
  bool wasShown_ = false;
  float elapsed_ = 0.0f;
};
