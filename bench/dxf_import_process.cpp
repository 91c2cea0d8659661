// One DXF import as a whole process, to set beside another reader's
// process: ribbelo_dxf_import FILE exits 0 when an outline was found. With
// --design first, the outline then becomes the base of the default design
// and is recomputed, as the import button leaves it.
#include <string>

#include "engine/recompute.h"
#include "import/dxf_reader.h"
#include "tests/support/imported_design.h"

int main(int argc, char** argv) {
  const bool design = argc == 3 && std::string(argv[1]) == "--design";
  if (argc != 2 && !design) return 2;
  PointList points;
  double width = 0, height = 0;
  if (ImportDxfOutline(argv[argc - 1], points, width, height) != 1) return 1;
  if (design) {
    DesignResult result;
    RecomputeOutline(ImportedDesign(points, width, height), result);
  }
  return 0;
}
