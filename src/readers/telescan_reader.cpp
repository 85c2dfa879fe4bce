// Placeholder until the Telescan reader lands: answers with the empty series.
#include "readers/readers.h"
namespace hv {
void LoadFileTS(LoadRequest&, PriceSeries& s, bool) { s.clear(); }
}  // namespace hv
