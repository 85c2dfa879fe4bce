#!/usr/bin/env python3
"""Writes the sample securities shipped in resources/Samples (seeded into the
program folder's Samples folder) and the ASCII file definitions that read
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
    write_definitions()


if __name__ == "__main__":
    main()
