// Placeholder until the KR and Bridge readers land: answers with the empty series.
#include "readers/readers.h"
namespace hv {
void LoadFileKR(LoadRequest&, PriceSeries& s, bool) { s.clear(); }
void LoadFileBR(LoadRequest&, PriceSeries& s, bool) { s.clear(); }
}  // namespace hv
