#pragma once
// A Service Locator with one slot per service interface. A lower folder
// declares the interface and reaches its one provider through this slot
// instead of including the class above that implements it. The provider
// registers a finder (typically returning its own SingletonManager slot), so
// the service is present exactly while the provider is, with no second
// pointer to keep in step.

#include <string>

#include "platform/core/object.h"

template <class Service>
class ServiceLocator {
public:
  using Finder = Service* (*)();

  static void Provide(Finder finder) { finder_ = finder; }
  // The provider, or null while there is none.
  static Service* Find() { return finder_ ? finder_() : nullptr; }
  // The provider; throws eng::NullReference naming `what` while there is none.
  static Service& Get(const char* what) {
    if (Service* service = Find()) return *service;
    throw eng::NullReference(std::string("no ") + what + " exists");
  }

private:
  static inline Finder finder_ = nullptr;
};
