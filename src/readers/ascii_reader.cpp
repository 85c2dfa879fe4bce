// Placeholder until the ASCII reader lands: answers with the empty series.
#include "readers/readers.h"
namespace hv {
void LoadFileASCII(LoadRequest&, PriceSeries& s, bool) { s.clear(); }
}  // namespace hv
