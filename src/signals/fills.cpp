/*
 * Decides from closes, zones and the jaw whether bar i makes a zone entry, then passes the answers
 * to the inline fillRowFrom, which writes the cells. fillRow runs both steps together. fillInputs
 * reads no table row, so it can also run ahead.
 */
#include "signals/fills.h"

namespace hv {

bool zoneBuyAt(const EngineInputs& in, int j) {
  const auto& c = in.bars.close;
  return zoneOf(in, j - 1) == 1 && zoneOf(in, j) == 1 && c[j] > c[j - 1] && double(c[j]) > double(in.ind.Jaw[j - 1]);
}

bool zoneSellAt(const EngineInputs& in, int j) {
  const auto& c = in.bars.close;
  return zoneOf(in, j - 1) == -1 && zoneOf(in, j) == -1 && c[j] < c[j - 1] &&
         double(c[j]) < double(in.ind.Jaw[j - 1]);
}

FillInputs fillInputs(const EngineInputs& in, int i) {
  FillInputs r;
  if (!in.on.zones) return r;
  const auto& c = in.bars.close;
  const double jaw = in.ind.Jaw[i - 1];
  const int zone2 = zoneOf(in, i - 2), zone1 = zoneOf(in, i - 1), zone = zoneOf(in, i);
  r.zoneBuy = (zone1 == 1) & (zone == 1) & (c[i] > c[i - 1]) & (double(c[i]) > jaw);
  // Both buy tests use Jaw(i-1), but this one holds Close(i-1) against it and ignores the zone of
  // bar i.
  r.zoneBuyAgain = (zone2 == 1) & (zone1 == 1) & (c[i - 1] > c[i - 2]) & (c[i] > c[i - 1]) & (double(c[i - 1]) > jaw);
  // The sell flags must stay false here, since fillRowFrom writes the zone sell entry without
  // testing the shorts switch again.
  if (!in.on.shorts) return r;
  r.zoneSell = (zone1 == -1) & (zone == -1) & (c[i] < c[i - 1]) & (double(c[i]) < jaw);
  r.zoneSellAgain =
      (zone2 == -1) & (zone1 == -1) & (c[i - 1] < c[i - 2]) & (c[i] < c[i - 1]) & (double(c[i - 1]) < jaw);
  return r;
}

void fillRow(const EngineInputs& in, SignalTable& table, int i, RunState& run) {
  fillRowFrom(in, table, i, run, fillInputs(in, i));
}

void fillRowFrom(const EngineInputs& in, SignalTable& table, int i, RunState& run, const FillInputs& pre) {
  const int32_t* prev = static_cast<const SignalTable&>(table).row(i - 1);
  fillRowFrom(in, prev, table.row(i), i, run, pre);
}

}  // namespace hv
