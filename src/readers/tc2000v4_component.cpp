/*
 * Keeps one component object for the whole process, made by an installed factory, together with
 * the version and revision it reported. StartTC2000Object must run before requireTC2000Object can
 * succeed.
 */
#include "readers/tc2000v4_component.h"

#include "base/runtime_error.h"

namespace hv {

namespace {
// A local static is built on first use, so installing a factory does not depend on initialisation
// order between source files.
TC2000Factory& factorySlot() {
  static TC2000Factory f;
  return f;
}
std::unique_ptr<TC2000Component>& objectSlot() {
  static std::unique_ptr<TC2000Component> o;
  return o;
}
}  // namespace

TC2000Factory installTC2000Factory(TC2000Factory factory) {
  TC2000Factory old = std::move(factorySlot());
  factorySlot() = std::move(factory);
  return old;
}

TC2000Component* TC2000Object() { return objectSlot().get(); }

TC2000Component& requireTC2000Object() {
  if (!objectSlot()) raise(err::InvalidCall);
  return *objectSlot();
}

void resetTC2000Object() { objectSlot().reset(); }

bool StartTC2000Object() {
  try {
    objectSlot() = factorySlot() ? factorySlot()() : nullptr;
    if (!objectSlot()) return false;
    // Returning false from here on leaves the new object in its slot, so TC2000Object may still be
    // non-null.
    if (!objectSlot()->TCEnabled()) return false;
    const int32_t version = objectSlot()->GetVersion();
    const int32_t revision = objectSlot()->GetRevision();
    // Both numbers are fetched before either is stored, so a throwing call leaves the old pair
    // intact.
    TC2000Version() = version;
    TC2000Revision() = revision;
    return true;
  } catch (...) {
    return false;
  }
}

bool& TC2000v4Available() {
  static bool v = false;
  return v;
}

int32_t& TC2000Version() {
  static int32_t v = 0;
  return v;
}

int32_t& TC2000Revision() {
  static int32_t v = 0;
  return v;
}

}  // namespace hv
