// Placeholder until the ITS reader lands: answers with the empty series.
#include "readers/readers.h"
namespace hv {
void LoadFileITS(LoadRequest&, PriceSeries& s, bool) { s.clear(); }
}  // namespace hv
