/*
 * Redraws an upgrade card from the shop's data every frame. Grade, MaxGrade and EffectText pick
 * the table that belongs to `line`, and give 0 or no text while there is no shop. Start records
 * the original colours before Dress first paints over them, so that Dress can return to them
 * later. Update compares the grade with the last one seen, which is how it notices a purchase and
 * starts the pop.
 */
#include "ui/upgrade_card.h"

#include <cmath>

#include "cargo/carriage_manage.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "progress/upgrade_manager.h"

namespace {

// Cargo slots of the whole train at a capacity row: each carriage's layout
// for the row, times its layers.
int Slots(const Data_Carriage& row) {
  const CarriageManage* train = CarriageManage::Instance();
  if (!train) return 0;
  int slots = 0;
  for (const auto& carriage : train->carriages) {
    // A carriage without a layout for this row adds nothing to the sum.
    if (!carriage || !carriage->posParent || row.ChildIndex >= carriage->posParent->ChildCount()) continue;
    // Three carriages whose layout has 6 children, at 2 layers, come to 3 * 6 * 2 = 36 slots.
    slots += carriage->posParent->GetChild(row.ChildIndex)->ChildCount() * row.Layer;
  }
  return slots;
}

std::string Signed(int n) {
  std::string out = std::to_string(n);
  // Negative numbers bring their own sign from to_string; 0 becomes "+0".
  if (n >= 0) out.insert(out.begin(), '+');
  return out;
}

}  // namespace

int UpgradeCard::Grade() const {
  const UpgradeManager* shop = UpgradeManager::Instance();
  if (!shop) return 0;
  switch (line) {
    case UpgradeLine::Speed: return shop->upgradeData_Speed.level;
    case UpgradeLine::Capacity: return shop->upgradeData_Carriage.level;
    case UpgradeLine::Rails: return shop->upgradeData_RailCount.level;
  }
  return 0;
}

int UpgradeCard::MaxGrade() const {
  const UpgradeManager* shop = UpgradeManager::Instance();
  if (!shop) return 0;
  switch (line) {
    case UpgradeLine::Speed: return shop->upgradeData_Speed.MaxGrade();
    case UpgradeLine::Capacity: return shop->upgradeData_Carriage.MaxGrade();
    case UpgradeLine::Rails: return shop->upgradeData_RailCount.MaxGrade();
  }
  return 0;
}

std::string UpgradeCard::EffectText() const {
  const UpgradeManager* shop = UpgradeManager::Instance();
  if (!shop) return "";
  switch (line) {
    case UpgradeLine::Speed: {
      const auto& t = shop->upgradeData_Speed;
      const float now = t.Current().Speed;
      // Also keeps a zero speed out of the division below, and the top grade from reading a row
      // past its own.
      if (t.IsMax() || now <= 0.0f) return "Top speed";
      const float next = t.index.at(t.level + 1).Speed;
      // Going from 5 to 6 gives 100 * 1 / 5 = 20, shown as "+20% speed".
      std::string text = Signed(static_cast<int>(std::lround(100.0f * (next - now) / now)));
      text.append("% speed");
      return text;
    }
    case UpgradeLine::Capacity: {
      const auto& t = shop->upgradeData_Carriage;
      if (t.IsMax()) return std::to_string(Slots(t.Current())) + " slots";
      return Signed(Slots(t.index.at(t.level + 1)) - Slots(t.Current())) + " slots";
    }
    case UpgradeLine::Rails: {
      const auto& t = shop->upgradeData_RailCount;
      if (t.IsMax()) return std::to_string(t.Current().Count) + " rails";
      return Signed(t.index.at(t.level + 1).Count - t.Current().Count) + " rails";
    }
  }
  return "";
}

std::string UpgradeCard::PipText(int grade, int maxGrade) {
  std::string out;
  // Grade 2 of 5 gives two filled pips and three hollow ones.
  for (int k = 1; k <= maxGrade; ++k) out += k <= grade ? "\u25CF" : "\u25CB";
  return out;
}

void UpgradeCard::Start() {
  if (const auto* image = GetGameObject().GetComponent<eng::Image>()) faceColor_ = image->GetColor();
  if (const auto* button = GetGameObject().GetComponent<eng::Button>()) disabledColor_ = button->DisabledColor();
  if (price) priceColor_ = price->GetColor();
  // Taken over without a pop, so grades owned from before do not look freshly bought.
  shownGrade_ = Grade();
  Dress();
}

void UpgradeCard::Dress() {
  // Without a shop both grades are 0, which must not pass for a finished line.
  const bool top = MaxGrade() > 0 && Grade() >= MaxGrade();
  if (effect) effect->SetText(EffectText());
  if (pips) pips->SetText(PipText(Grade(), MaxGrade()));
  if (priceCoin) priceCoin->SetActive(!top);
  if (auto* image = GetGameObject().GetComponent<eng::Image>()) image->SetColor(top ? maxColor : faceColor_);
  if (auto* button = GetGameObject().GetComponent<eng::Button>()) {
    // Below the top grade, a button that cannot be pressed is read as a price the balance cannot
    // meet.
    if (price) price->SetColor(!top && !button->Interactable() ? shortColor : priceColor_);
    // The top grade is not "too dear": the shop disables the button, but it keeps its face.
    button->SetColors(button->NormalColor(), button->PressedColor(), top ? eng::Color(1.0f) : disabledColor_);
  }
}

void UpgradeCard::Update() {
  const int grade = Grade();
  if (grade != shownGrade_) {
    // Only a rise starts the pop; a drop is just taken over.
    if (grade > shownGrade_) popLeft_ = popTime;
    shownGrade_ = grade;
  }
  Dress();
  float s = 1.0f;
  if (popLeft_ > 0.0f) {
    popLeft_ = std::max(0.0f, popLeft_ - GetScene().GetTime().UnscaledDeltaTime());
    const float t = 1.0f - popLeft_ / popTime;  // 0..1
    // With the default popScale, t = 0.5 gives 1 + 0.16 * 1 * 0.8 = 1.128. At t = 1 the sine is
    // back at about 0, so the card ends at its normal size without a jump.
    s += popScale * std::sin(t * 3.14159265f) * (1.0f - 0.4f * t);
  }
  GetTransform().SetLocalScale(eng::Vec3(s, s, 1.0f));
}
