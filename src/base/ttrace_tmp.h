/*
 * Prints millisecond timing marks to stderr if HV_T is set when mark() first runs; start() sets
 * the zero that later marks count from.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
namespace hvt {
inline double nowMs() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
inline double& base() { static double b = 0; return b; }
inline void mark(const char* what) { static bool on = std::getenv("HV_T"); if (on) std::fprintf(stderr, "T %8.2f %s\n", nowMs() - base(), what); }
inline void start() { base() = nowMs(); mark("start"); }
}
