# Makes the CAD files of the import tests with FreeCAD 0.20 (Debian 12):
#   env -i HOME=/tmp/fchome PATH=/usr/bin:/bin LANG=C.UTF-8 freecadcmd make_cad_files.py
# run in this folder (a clean environment: freecadcmd 0.20 crashes on some
# locale settings). The legacy DXF writer is FreeCAD's "dxf Library" add-on
# (dxfLibrary.py, dxfColorMap.py, dxfReader.py from the Addon Manager) in
# FreeCAD's user data folder (~/.local/share/FreeCAD); the legacy_* files
# were written with the classes FreeCAD's legacy exporter calls from that
# add-on's dxfLibrary.py v1.37, their output unchanged.
import math

import FreeCAD
import importDXF
import MeshPart
import Part
from FreeCAD import Vector as V

doc = FreeCAD.newDocument("cad")


def rounded_rect(name, x0, y0, w, h, r, turn=0.0):
    """A closed sketch of four lines and four corner arcs, turned about its corner."""
    sk = doc.addObject("Sketcher::SketchObject", name)
    x1, y1 = x0 + w, y0 + h
    geo = [
        Part.LineSegment(V(x0 + r, y0, 0), V(x1 - r, y0, 0)),
        Part.ArcOfCircle(Part.Circle(V(x1 - r, y0 + r, 0), V(0, 0, 1), r), -math.pi / 2, 0),
        Part.LineSegment(V(x1, y0 + r, 0), V(x1, y1 - r, 0)),
        Part.ArcOfCircle(Part.Circle(V(x1 - r, y1 - r, 0), V(0, 0, 1), r), 0, math.pi / 2),
        Part.LineSegment(V(x1 - r, y1, 0), V(x0 + r, y1, 0)),
        Part.ArcOfCircle(Part.Circle(V(x0 + r, y1 - r, 0), V(0, 0, 1), r), math.pi / 2, math.pi),
        Part.LineSegment(V(x0, y1 - r, 0), V(x0, y0 + r, 0)),
        Part.ArcOfCircle(Part.Circle(V(x0 + r, y0 + r, 0), V(0, 0, 1), r), math.pi, 1.5 * math.pi),
    ]
    sk.addGeometry(geo, False)
    sk.Placement = FreeCAD.Placement(V(0, 0, 0), FreeCAD.Rotation(V(0, 0, 1), turn), V(x0, y0, 0))
    doc.recompute()
    return sk


def set_legacy(on):
    p = FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Mod/Draft")
    p.SetBool("dxfUseLegacyExporter", on)


# The default exporter ("Autodesk DXF 2D"): six significant digits.
set_legacy(False)
for name, x0, y0, turn in [("near", 103.14159, 127.18282, 0.0), ("mid", 372.25613, 518.44171, 0.0),
                           ("far", 950.31372, 961.74193, 0.0), ("turned", 140.1234, 230.5678, 3.0)]:
    importDXF.export([rounded_rect(name, x0, y0, 50.0, 30.0, 6.0, turn)], "freecad_%s.dxf" % name)

# The legacy writer: one wire as an LWPOLYLINE; several wires, or the top
# view of a solid, as one INSERT of a block.
set_legacy(True)
lw = rounded_rect("lw", 212.5, 147.25, 68.0, 63.0, 9.0)
importDXF.export([lw], "legacy_lwpolyline.dxf", lwPoly=True)
sk = rounded_rect("wires", 40.0, 30.0, 50.0, 30.0, 6.0)
sk.addGeometry(Part.Circle(V(65.0, 45.0, 0), V(0, 0, 1), 8.0), False)
doc.recompute()
importDXF.export([sk], "legacy_wires.dxf", lwPoly=True)
cyl = doc.addObject("Part::Cylinder", "top")
cyl.Radius, cyl.Height = 20.0, 10.0
cyl.Placement.Base = V(80.0, 60.0, 0)
doc.recompute()
importDXF.export([cyl], "legacy_top_view.dxf")

# Meshes as binary STL; every edge is shared by two triangles.
torus = Part.makeTorus(20.0, 6.0)
cone = Part.makeCone(15.0, 5.0, 30.0)
loft = Part.makeLoft([Part.Wire(Part.makeCircle(12.0)),
                      Part.Wire(Part.makePolygon([V(-8, -8, 20), V(8, -8, 20), V(8, 8, 20), V(-8, 8, 20), V(-8, -8, 20)]))],
                     True)
chamfered = Part.makeCylinder(10.0, 24.0)
chamfered = chamfered.makeChamfer(2.0, chamfered.Edges)
# The torus's deflections put vertex rows on its top, bottom and middle, so
# the default section height (half the model) cuts through a vertex layer.
for name, shape, angular in [("torus", torus, 0.8), ("cone", cone, 0.5), ("loft", loft, 0.5),
                             ("chamfered_cylinder", chamfered, 0.5)]:
    mesh = MeshPart.meshFromShape(Shape=shape, LinearDeflection=1.0, AngularDeflection=angular)
    mesh.write("freecad_%s.stl" % name)
    print(name, mesh.CountFacets, mesh.isSolid(), shape.BoundBox)
