// Reads an outline STEP file with OpenCASCADE and does what a CAD user does
// next with it, printing "key value" lines: joins the curves (of a curve
// set, or of the solid's face at z = 0) into one wire at the default
// precision, makes a planar face of it and gives its area, and gives the
// solid's volume by the default integration (what FreeCAD shows).
// The edges are rebuilt from their curves and parameter ranges without
// their shared vertices, so only where the curves end counts.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "step_read.h"

namespace {

struct Piece {
  TopoDS_Edge edge;
  gp_Pnt start, end;
};

// The edge as its curve alone between its parameters, in its own sense.
bool FreshPiece(const TopoDS_Edge& edge, Piece& piece) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  piece.edge = BRepBuilderAPI_MakeEdge(curve, first, last);
  piece.start = curve->Value(first);
  piece.end = curve->Value(last);
  if (edge.Orientation() == TopAbs_REVERSED) {
    piece.edge.Reverse();
    std::swap(piece.start, piece.end);
  }
  return true;
}

// Edges of the face lying in z = 0, in the order of its wire.
std::vector<TopoDS_Edge> BottomEdges(const TopoDS_Shape& shape) {
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
    std::vector<TopoDS_Edge> edges;
    bool flat = true;
    const TopoDS_Face f = TopoDS::Face(face.Current());
    for (BRepTools_WireExplorer e(BRepTools::OuterWire(f), f); e.More() && flat; e.Next()) {
      const TopoDS_Edge& edge = e.Current();
      BRepAdaptor_Curve c(edge);
      for (double t : {0.0, 0.5, 1.0})
        if (std::fabs(c.Value(c.FirstParameter() + t * (c.LastParameter() - c.FirstParameter())).Z()) > 1e-6)
          flat = false;
      edges.push_back(edge);
    }
    if (flat && !edges.empty()) return edges;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: step_wire_check FILE\n");
    return 2;
  }
  TopoDS_Shape shape;
  if (!ReadStepShape(argv[1], shape) || shape.IsNull()) return 1;
  TopTools_IndexedMapOfShape solids;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  std::vector<TopoDS_Edge> edges;
  if (solids.Extent() > 0) {
    edges = BottomEdges(shape);
  } else {
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) edges.push_back(TopoDS::Edge(e.Current()));
  }
  std::vector<Piece> pieces;
  for (const TopoDS_Edge& edge : edges) {
    Piece piece;
    if (FreshPiece(edge, piece)) pieces.push_back(piece);
  }
  // Gaps between the end of each piece and the start of the next, in the
  // order of the curve set or along the bottom face's wire.
  double gapMax = 0;
  int gapsOver = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    double gap = pieces[i].end.Distance(pieces[(i + 1) % pieces.size()].start);
    gapMax = std::max(gapMax, gap);
    if (gap > 1e-7) ++gapsOver;
  }
  BRepBuilderAPI_MakeWire wire;
  int taken = 0;
  for (const Piece& piece : pieces) {
    wire.Add(piece.edge);
    if (wire.Error() != BRepBuilderAPI_WireDone) break;
    ++taken;
  }
  int closed = 0;
  double area = 0;
  if (taken == static_cast<int>(pieces.size()) && wire.IsDone()) {
    TopoDS_Wire w = wire.Wire();
    TopoDS_Vertex first, last;
    TopExp::Vertices(w, first, last);
    closed = !first.IsNull() && first.IsSame(last) ? 1 : 0;
    if (closed) {
      BRepBuilderAPI_MakeFace face(w, Standard_True);
      if (face.IsDone()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face.Face(), props);
        area = std::fabs(props.Mass());
      }
    }
  }
  double volume = 0;
  if (solids.Extent() > 0) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    volume = props.Mass();
  }
  std::printf("solids %d\nedges %zu\ngap_max %.3g\ngaps_over %d\nwire_edges %d\nwire_closed %d\n", solids.Extent(),
              pieces.size(), gapMax, gapsOver, taken, closed);
  std::printf("face_area %.12g\ndefault_volume %.12g\n", area, volume);
  return 0;
}
