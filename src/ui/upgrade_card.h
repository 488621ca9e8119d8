#pragma once
// One upgrade card of the shop, dressed beyond its price label: pips for
// the grades owned out of all, a line saying what the next grade gives
// ("+35 rails"), a pop when a grade is bought, and a gold face with "MAX"
// once the line is at its top grade, so that a finished line never looks
// like one the balance cannot pay for.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/enum_names.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

enum class UpgradeLine { Speed, Capacity, Rails };

template <>
struct eng::EnumNames<UpgradeLine> {
  static constexpr std::array<const char*, 3> kNames = {"Speed", "Capacity", "Rails"};
};

class UpgradeCard : public eng::Component {
public:
  UpgradeLine line = UpgradeLine::Speed;
  eng::Ref<eng::Text> effect;          // what the next grade gives
  eng::Ref<eng::Text> pips;            // grades owned, out of all
  eng::Ref<eng::Text> price;           // the shop's price label: red while the balance falls short
  eng::Ref<eng::GameObject> priceCoin; // hidden at the top grade
  eng::Color maxColor{1.0f, 0.8f, 0.18f, 1.0f};  // the card's face at the top grade
  eng::Color shortColor{1.0f, 0.66f, 0.62f, 1.0f};  // the price while it cannot be paid
  float popScale = 0.16f;  // how much bigger the card swells when a grade is bought
  float popTime = 0.3f;    // seconds of the swell

  static void Reflect(eng::TypeBuilder<UpgradeCard>& t);

  void Start() override;
  void Update() override;

  // The line's grade owned and its top grade, from the shop.
  int Grade() const;
  int MaxGrade() const;
  // What buying the next grade gives, or what the top grade holds.
  std::string EffectText() const;
  // Filled pips for the grades owned, hollow ones for the rest.
  static std::string PipText(int grade, int maxGrade);
  // True while the purchase pop runs.
  bool Popping() const { return popLeft_ > 0.0f; }

private:
  void Dress();

  eng::Color faceColor_{1.0f};
  eng::Color priceColor_{1.0f};
  eng::Color disabledColor_{1.0f};
  int shownGrade_ = 0;
  float popLeft_ = 0.0f;
};
