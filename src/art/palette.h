#pragma once
// The game's colours in one place. A warm low-poly palette chosen to read on
// a small portrait screen: saturated mid-tones for the things the player
// tracks (train, coins, goods, runner), softer greens and sand for the ground,
// and a pale haze that doubles as sky and fog so distant terrain melts away.
//
// Values are sRGB-ish display colours (we render without gamma conversion).

#include <cstdint>

#include "platform/core/math.h"

namespace art::palette {

using eng::Color;

// 0xRRGGBB to a colour, alpha 1.
inline Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

// Sky and light
inline const Color kSky = Hex(0xA9DCEB);         // horizon, clear colour and fog
inline const Color kSkyZenith = Hex(0x5DB2E3);   // straight up
inline const Color kSunLight = Hex(0xFFF1DC);    // warm directional light
inline const Color kAmbient = Hex(0x8E9DB8);     // cool fill so shadows stay blue, not black

// Ground
inline const Color kGrassLight = Hex(0x8FCB52);
inline const Color kGrass = Hex(0x74BC45);
inline const Color kGrassDark = Hex(0x5FA83F);
inline const Color kHill = Hex(0x4E9440);        // high ground
inline const Color kSand = Hex(0xEED9A0);
inline const Color kSandDark = Hex(0xDCBF80);
inline const Color kRock = Hex(0xA89F94);
inline const Color kWaterShallow = Hex(0x67CBE3);
inline const Color kWater = Hex(0x3E9FD3);
inline const Color kWaterDeep = Hex(0x2E7FBF);

// Track
inline const Color kWood = Hex(0xA0673A);        // sleepers
inline const Color kWoodDark = Hex(0x734A2A);
inline const Color kSteel = Hex(0xB4BCC6);       // rail heads
inline const Color kSteelDark = Hex(0x69727E);   // rail webs, wheels' rims

// Train
inline const Color kLocoRed = Hex(0xE0473C);
inline const Color kLocoRedDark = Hex(0xA9332C);
inline const Color kIron = Hex(0x34343C);        // chimney, wheels, chassis
inline const Color kBrass = Hex(0xF2B53A);       // trim, lamp
inline const Color kCabRoof = Hex(0x4A5060);
inline const Color kWindow = Hex(0xBFE6F5);
inline const Color kWagonBlue = Hex(0x3F7FD6);
inline const Color kWagonBlueDark = Hex(0x2D5FA8);

// Pick-ups
inline const Color kGold = Hex(0xFFCB3D);
inline const Color kGoldDark = Hex(0xE09A1B);
inline const Color kGemCyan = Hex(0x45D6CF);
inline const Color kGemPink = Hex(0xFF5D8F);
inline const Color kGemPurple = Hex(0xA46BF0);
inline const Color kCrate = Hex(0xCC8D4A);
inline const Color kCrateDark = Hex(0x9A6533);

// Runner
inline const Color kShirt = Hex(0xFF8A3D);
inline const Color kSkin = Hex(0xF6CBA3);
inline const Color kTrousers = Hex(0x3F4C82);
inline const Color kShoes = Hex(0x2E2E36);
inline const Color kHair = Hex(0x5C3B22);

// Buildings and markers
inline const Color kWallCream = Hex(0xF4E4C4);
inline const Color kRoof = Hex(0xC0563D);
inline const Color kPlatform = Hex(0xC8C0B2);
inline const Color kSellPad = Hex(0xFFD24A);
inline const Color kSellRing = Hex(0xFFFFFF);
inline const Color kSignGreen = Hex(0x55C46C);
inline const Color kDanger = Hex(0xE8504A);

// Level dressing
inline const Color kFence = Hex(0xD9A66B);       // fresh pale wood reads against the grass
inline const Color kFenceDark = Hex(0xA9774A);
inline const Color kRockDark = Hex(0x8A8279);
inline const Color kBush = Hex(0x58A845);
inline const Color kBushLight = Hex(0x79C24F);
inline const Color kChecker = Hex(0x2E2E36);     // finish-line squares, with white
inline const Color kBanner = Hex(0xE8504A);
inline const Color kPit = Hex(0x1A1F2B);         // the bottom of a gap: almost black, a little blue
inline const Color kPitRim = Hex(0xFFF6E0);      // the warm light on the lip of a gap
inline const Color kShoreFoam = Hex(0xE4F6F8);   // the pale band where a pond meets its bank

// Interface
inline const Color kUiText = Hex(0x3A3340);
inline const Color kUiTextLight = Hex(0xFFFFFF);
inline const Color kUiPanel = Hex(0xFFFFFF, 0.92f);
inline const Color kUiShade = Hex(0x1E2230, 0.45f);
inline const Color kUiGreen = Hex(0x5CC85A);
inline const Color kUiOrange = Hex(0xFF9F2E);
inline const Color kUiRed = Hex(0xE8504A);
inline const Color kUiBlue = Hex(0x4AA3F0);

}  // namespace art::palette
