#pragma once
// Offers one named command, "Test", that writes "Test" to the log; run it
// with `tracklayer tools run-command OBJECT ContextMemuDemo Test`.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class ContextMemuDemo : public eng::Component {
public:
  static void Reflect(eng::TypeBuilder<ContextMemuDemo>& /*t*/) {}
  void Test();
};
