#pragma once
// A scene object and its subtree as scene data (the form the scene loader
// reads): name, layer, local placement, every registered component with
// its authored fields, children. Numbers are rounded to 1e-4, so a tool that
// writes objects back gives the same text for the same placement.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/game_object.h"

nlohmann::ordered_json ObjectToJson(const eng::GameObject& object);
