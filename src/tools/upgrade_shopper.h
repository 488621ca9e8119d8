#pragma once
// How the career bot shops between levels, as a careful player would: the
// cheapest card it can afford first, again and again until none is left.

namespace eng {
class Button;
}

// The card to tap next, or null when no card is both buyable and affordable.
// Reads the shop's buttons, so a card the shop has disabled is never picked.
eng::Button* CheapestAffordableCard();
