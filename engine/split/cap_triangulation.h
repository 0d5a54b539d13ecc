#pragma once
// Triangulation of cut faces in the cutting plane (2D, double precision).
//
// A cut leaves each piece with a boundary of directed edges lying in the plane.
// These functions turn such edges into closed loops and the loops into
// triangles: counter-clockwise loops are outlines, clockwise loops are holes
// inside them, several outlines give several separate faces. Every loop vertex
// is kept (also collinear ones), so the cap meets the cut surface edge for edge.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

using CapPoint = glm::dvec2;

/// A directed edge between two point indices.
struct CapEdge {
    uint32_t from = 0;
    uint32_t to = 0;
};

/// Removes each pair of opposite edges (a→b together with b→a), and edges from
/// a point to itself. Where two faces of one piece meet along the plane their
/// edges cancel, so no cap is made there. Keeps the order of the rest.
void CancelOppositeEdges(std::vector<CapEdge>& edges);

/// Joins directed edges into closed loops of point indices, each tracing one
/// region with the region on its left. Where several edges leave one point the
/// walk takes the sharpest left turn: two outlines touching at a point stay two
/// loops, and a hole touching its outline becomes part of the outline's loop
/// (which then passes that point twice). Chains that do not close are dropped.
std::vector<std::vector<uint32_t>> JoinLoops(std::span<const CapPoint> points, std::span<const CapEdge> edges);

/// Twice the signed area of a loop: positive when counter-clockwise.
double LoopArea2(std::span<const CapPoint> points, std::span<const uint32_t> loop);

/// Triangulates the region bounded by `loops`. Clockwise loops lying inside a
/// counter-clockwise loop become its holes; a clockwise loop inside none is
/// triangulated on its own with clockwise triangles. Appends index triples;
/// triangles of outlines are counter-clockwise.
void TriangulateLoops(std::span<const CapPoint> points, const std::vector<std::vector<uint32_t>>& loops,
                      std::vector<uint32_t>& triangles);

/// Ear clipping of one counter-clockwise polygon given as a ring of point
/// indices (an index may repeat where a hole was bridged in). Appends triples.
void ClipEars(std::span<const CapPoint> points, std::span<const uint32_t> ring, std::vector<uint32_t>& triangles);

}  // namespace eng
