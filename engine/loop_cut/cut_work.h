// The work the loop cut and the contact mending do, counted in units of
// about one segment visited, so that each can stop at a bound that grows
// with the ring's size rather than with how often the ring meets itself.
#pragma once

#include <cstdint>

// Units done since the program started; only differences are read.
extern int64_t gCutWork;
// The count past which the running cut stops (set by the one running).
extern int64_t gCutWorkLimit;

inline void AddCutWork(int64_t units) { gCutWork += units; }
inline bool CutWorkLeft() { return gCutWork <= gCutWorkLimit; }

// Lowers the limit to that of a ring of n points for the life of the
// object (an outer one that is lower stays) and puts it back after.
struct CutWorkBound {
  CutWorkBound(int64_t n, int64_t perPoint, int64_t floor) : saved(gCutWorkLimit) {
    const double limit = static_cast<double>(gCutWork) + static_cast<double>(perPoint) * static_cast<double>(n) +
                         static_cast<double>(floor);
    const int64_t own = limit < 0x1p62 ? gCutWork + perPoint * n + floor : int64_t{1} << 62;
    if (own < gCutWorkLimit) gCutWorkLimit = own;
  }
  ~CutWorkBound() { gCutWorkLimit = saved; }
  CutWorkBound(const CutWorkBound&) = delete;
  CutWorkBound& operator=(const CutWorkBound&) = delete;
  int64_t saved;
};
