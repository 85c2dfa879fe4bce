#!/usr/bin/env python3
"""Writes the sample securities shipped in resources/Samples (seeded into the
program folder's Samples folder; CSI data in its CSI sub-folder) and the ASCII file definitions that read
them (resources/ASCIIDef.txt; "{ProgramFolder}" becomes the program folder
when it is seeded).

Prices are a seeded random walk, so the files come out the same every run:
    python3 tools/make_samples.py
"""
import datetime
import os
import random
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "resources", "Samples")
KR_DAY_ZERO = datetime.date(1982, 12, 31)


def weekdays(first, count):
    d = first
    out = []
    while len(out) < count:
        if d.weekday() < 5:
            out.append(d)
        d += datetime.timedelta(days=1)
    return out


def walk(rng, start, count, vol, drift=0.0002, tick=0.01, base_volume=1_000_000):
    """Daily-style bars: (open, high, low, close, volume) rounded to tick."""
    bars = []
    close = start
    for _ in range(count):
        o = close * (1 + rng.gauss(0, vol / 3))
        c = o * (1 + rng.gauss(drift, vol))
        h = max(o, c) * (1 + abs(rng.gauss(0, vol / 2)))
        lo = min(o, c) * (1 - abs(rng.gauss(0, vol / 2)))
        r = lambda x: round(round(x / tick) * tick, 2)
        o, h, lo, c = r(o), r(h), r(lo), r(c)
        h = max(h, o, c)
        lo = min(lo, o, c)
        bars.append((o, h, lo, c, int(base_volume * rng.uniform(0.4, 1.8))))
        close = c
    return bars


def write_kr(name, first, count, start, vol, seed, base_volume):
    rng = random.Random(seed)
    days = weekdays(first, count)
    bars = walk(rng, start, count, vol, base_volume=base_volume)
    with open(os.path.join(SAMPLES, name), "wb") as f:
        for d, (o, h, lo, c, v) in zip(days, bars):
            f.write(struct.pack("<h5f4x", (d - KR_DAY_ZERO).days, o, h, lo, c, float(v)))


def write_ascii_daily(name, first, count, start, vol, seed):
    rng = random.Random(seed)
    days = weekdays(first, count)
    bars = walk(rng, start, count, vol)
    lines = ["Date,Open,High,Low,Close,Volume"]
    for d, (o, h, lo, c, v) in zip(days, bars):
        lines.append(f"{d:%Y%m%d},{o:.2f},{h:.2f},{lo:.2f},{c:.2f},{v}")
    with open(os.path.join(SAMPLES, name), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_ascii_minutes(name, first, sessions, start, seed):
    rng = random.Random(seed)
    lines = ["Date,Time,Open,High,Low,Close,Volume"]
    close = start
    for d in weekdays(first, sessions):
        for m in range(390):  # 09:31 to 16:00
            t = datetime.datetime(d.year, d.month, d.day, 9, 30) + datetime.timedelta(minutes=m + 1)
            (o, h, lo, c, v), = walk(rng, close, 1, 0.0008, drift=0.0, tick=0.25, base_volume=900)
            close = c
            lines.append(f"{t:%Y%m%d},{t:%H%M},{o:.2f},{h:.2f},{lo:.2f},{c:.2f},{v}")
    with open(os.path.join(SAMPLES, name), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def mbf(v):
    """A single in Microsoft Binary Format: three mantissa bytes, least
    significant first, the sign in the top bit of the third, then the
    exponent with bias 129 (0 for zero)."""
    if v == 0:
        return bytes(4)
    u, = struct.unpack("<I", struct.pack("<f", v))
    exponent = ((u >> 23) & 0xFF) + 2
    mantissa = (u & 0x7FFFFF) | ((u >> 31) << 23)
    return struct.pack("<I", mantissa | (exponent << 24))


def csi_entry(code, name, unit, short_symbol, long_symbol):
    """A 64-byte QMASTER entry of a security ("0": active)."""
    return (f"{code:<4}{name:<20.20}S    {unit:>2}     {short_symbol:<2}       {long_symbol:<6}0" + " " * 12).encode("ascii")


def write_csi_data(path, first, count, start, vol, seed, base_volume):
    """A daily file in cents (unit code 2): a header whose bytes 4-7 hold the
    last record's number plus 1, then 32-byte bars with the date as
    CYYMMDD, the low 16 bits of the four prices, two 24-bit volumes and
    bits 17-16 of the prices at byte 29."""
    rng = random.Random(seed)
    days = weekdays(first, count)
    bars = walk(rng, start, count, vol, base_volume=base_volume)
    out = bytearray(bytes(4) + mbf(count + 1) + bytes(24))
    for d, (o, h, lo, c, v) in zip(days, bars):
        cents = [int(round(x * 100)) for x in (o, h, lo, c)]
        assert all(0 < x < 0x30000 for x in cents)
        date = (d.year - 1900) * 10000 + d.month * 100 + d.day
        rec = mbf(date) + b"\0" + b"".join(struct.pack("<H", x & 0xFFFF) for x in cents)
        va = min(v, 0xFFFFFF)
        rec += bytes(4) + struct.pack("<I", va)[:3] + bytes(3) + struct.pack("<I", v - va)[:3] + bytes(3)
        high = 0
        for f, x in enumerate(cents):
            high |= ((x >> 16) & 3) << (6 - 2 * f)
        rec += bytes([high]) + bytes(2)
        assert len(rec) == 32
        out += rec
    with open(path, "wb") as f:
        f.write(out)


def write_csi():
    """Samples/CSI: the QMASTER index and one data file per entry
    (F001.DTA for the first)."""
    folder = os.path.join(SAMPLES, "CSI")
    os.makedirs(folder, exist_ok=True)
    securities = [
        ("Harbor Freight Lines", "HF", "HFL", datetime.date(2017, 1, 3), 2000, 34.20, 0.015, 5, 1_400_000),
    ]
    index = b""
    for n, (name, short, long, first, count, start, vol, seed, volume) in enumerate(securities, 1):
        index += csi_entry(n, name, 2, short, long)
        write_csi_data(os.path.join(folder, f"F{n:03d}.DTA"), first, count, start, vol, seed, volume)
    with open(os.path.join(folder, "QMASTER"), "wb") as f:
        f.write(index)


def write_omega35():
    """Samples/Omega: an Omega DataManager 3.5 folder, the Master.Omg index
    (147-byte entries: name from byte 3 and symbol from byte 34, each ended
    by a NUL, the file number as text at byte 62) and one price file per
    entry, A<number, 7 digits>.ORD: a header of 147 + 22 bytes (byte 50 the
    data-type code 2, 22-byte records; bytes 74-75 the last bar's day
    number), then records of the day number, open, high, low and close as
    singles and the volume as a 32-bit integer."""
    folder = os.path.join(SAMPLES, "Omega")
    os.makedirs(folder, exist_ok=True)
    day_zero = datetime.date(1899, 12, 30)
    securities = [
        ("Northgate Mining", "NGM", 1, datetime.date(2018, 1, 2), 1500, 18.40, 0.017, 6, 900_000),
    ]
    index = b""
    for name, symbol, number, first, count, start, vol, seed, volume in securities:
        entry = bytearray(147)
        entry[3:3 + len(name)] = name.encode("ascii")
        entry[34:34 + len(symbol)] = symbol.encode("ascii")
        entry[62:69] = f"{number:<7}".encode("ascii")
        index += bytes(entry)
        rng = random.Random(seed)
        days = weekdays(first, count)
        bars = walk(rng, start, count, vol, base_volume=volume)
        header = bytearray(147 + 22)
        header[50] = 2
        header[74:76] = struct.pack("<H", (days[-1] - day_zero).days)
        out = bytearray(header)
        for d, (o, h, lo, c, v) in zip(days, bars):
            out += struct.pack("<Hffffi", (d - day_zero).days, o, h, lo, c, v)
        with open(os.path.join(folder, f"A{number:07d}.ORD"), "wb") as f:
            f.write(out)
    with open(os.path.join(folder, "Master.Omg"), "wb") as f:
        f.write(index)


def write_tradestation_link():
    """Samples/TradeStation: a TradeStation Link export (.EWO) of one-minute
    bars, one a line: symbol, date DD/MM/YYYY, time hh:mm, open, high, low,
    close, volume."""
    folder = os.path.join(SAMPLES, "TradeStation")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(7)
    lines = []
    close = 61.20
    for d in weekdays(datetime.date(2024, 9, 9), 3):
        bars = walk(rng, close, 390, 0.0012, drift=0.0, base_volume=4_000)
        close = bars[-1][3]
        for i, (o, h, lo, c, v) in enumerate(bars):
            minute = 9 * 60 + 30 + i
            lines.append(f"ORCL,{d.day:02d}/{d.month:02d}/{d.year},{minute // 60:02d}:{minute % 60:02d},"
                         f"{o:.2f},{h:.2f},{lo:.2f},{c:.2f},{v}\r\n")
    with open(os.path.join(folder, "ORCL.EWO"), "w", newline="") as f:
        f.write("".join(lines))


def write_definitions():
    folder = "{ProgramFolder}Samples"
    # Extension, drive, folder, sub-folders, file columns 1..10 (1 date,
    # 2 time, 3 open, 4 high, 5 low, 6 close, 7 volume), delimiter (comma),
    # first data line, delimiters as one, date format (yyyymmdd), time
    # format (hhmm).
    daily = ["csv", "/", folder, "0", "1", "3", "4", "5", "6", "7", "0", "0", "0", "0", "0", "2", "0", "3", "1"]
    minutes = ["txt", "/", folder, "0", "1", "2", "3", "4", "5", "6", "7", "0", "0", "0", "0", "2", "0", "3", "1"]
    with open(os.path.join(ROOT, "resources", "ASCIIDef.txt"), "w", newline="") as f:
        for d in (daily, minutes):
            f.write(",".join(f'"{x}"' for x in d) + "\r\n")


def main():
    os.makedirs(SAMPLES, exist_ok=True)
    write_kr("ACME.PRO", datetime.date(2015, 1, 2), 2500, 42.50, 0.016, 1, 2_500_000)
    write_kr("GLDX.PRO", datetime.date(2016, 6, 1), 2200, 1210.00, 0.009, 2, 180_000)
    write_ascii_daily("Northwind.csv", datetime.date(2017, 3, 1), 2000, 88.00, 0.014, 3)
    write_ascii_minutes("Index Futures 1min.txt", datetime.date(2024, 9, 9), 3, 5480.00, 4)
    write_csi()
    write_omega35()
    write_tradestation_link()
    write_definitions()


if __name__ == "__main__":
    main()
