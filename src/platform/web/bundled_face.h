// The face the page brings with it: its family and file, and the figures of its em box, which the build reads from
// the file.
#pragma once

struct BundledFace {
  const char* family;
  const char* file;  // beside the page
  double units_per_em;
  double ascender;   // the em box's top above the baseline, in font units
  double descender;  // its bottom, below the baseline (negative)
};

// Written by the build from the face's file.
extern const BundledFace kBundledFace;
