#include "readers/its_producer_rules.h"

#include <utility>

namespace hv {

namespace {
ItsProducerRules& slot() {
  static ItsProducerRules rules;  // unknown: no check, no reordering
  return rules;
}
}  // namespace

const ItsProducerRules& itsProducerRules() { return slot(); }

ItsProducerRules installItsProducerRules(ItsProducerRules rules) { return std::exchange(slot(), std::move(rules)); }

}  // namespace hv
