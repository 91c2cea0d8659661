// The vase as one closed STEP solid: B-spline side faces through every
// slice, a planar bottom, and a planar top or, when hollow, an inner wall,
// an inner floor and a rim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/design.h"
#include "vase/vase_params.h"

constexpr double VASE_STEP_TOLERANCE = 0.001;
constexpr double VASE_CTRL_SPACING = 0.25;

// The number of faces written, or 0 with the reason in gLastError.
int64_t ExportVaseStep(const std::string& path, const PointList& outline, const PointList& baseLine,
                       const VaseParams& vase, double tolerance);

// OpenCASCADE's default volume (what CAD programs show) integrates a face
// along the outline with as many Gauss points as it takes up the height,
// 2 (pV + 1) per height span, at least 8 and at most 61; a face of many more
// spans along the outline comes out far off. Faces are cut to at most that
// many spans (VASE_MAX_FACE_SPANS at most), each part the same shape.
constexpr int64_t VASE_MAX_FACE_SPANS = 32;
int64_t VaseFaceSpansAlong(int64_t rows, int64_t degreeV);

// One wall of the ring (closed, counter-clockwise) from zB to zT: appends a
// reference per side face to faceText and fills the bottom and top edge ids
// (m + 1 entries) for the planar faces; returns the face count m.
int64_t AddVaseSideFaces(const double* x, const double* y, int64_t n, const VaseParams& vase, int64_t rows,
                         int64_t degreeV, double zB, double zT, const double* parameters,
                         const std::vector<double>& matrix, const std::vector<double>& heightKnots,
                         const std::string& heightMultiplicities, const std::string& heightValues, int64_t inner,
                         std::string& faceText, std::vector<int64_t>& bottomEdges, std::vector<int64_t>& topEdges);
