#pragma once
// Named commands a component type offers to the authoring tools, our
// stand-in for an editor's context menu: `tracklayer tools run-command
// OBJECT COMPONENT NAME` finds the component on the object and runs the
// command of that name. Registered with the tool components.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

using ContextCommand = std::function<void(eng::Component&)>;

// Replaces a command of the same type and name.
void AddContextCommand(std::string componentType, std::string name, ContextCommand command);
// Null when the type offers no command of that name.
const ContextCommand* FindContextCommand(std::string_view componentType, std::string_view name);
// The type's command names, in order of registration.
std::vector<std::string> ContextCommandNames(std::string_view componentType);

// Typed registration: AddContextCommand<FenceWall>("FenceWall", "CreateFenceWall", &FenceWall::CreateFenceWall).
template <class T>
void AddContextCommand(std::string componentType, std::string name, void (T::*method)()) {
  AddContextCommand(std::move(componentType), std::move(name),
                    [method](eng::Component& c) { (static_cast<T&>(c).*method)(); });
}
