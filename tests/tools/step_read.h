// The checkers' common start: a STEP file read as one shape, with "read 1"
// or "read 0" as the first line of their output.
#pragma once

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>

// False when the file cannot be read; the shape may still be null.
inline bool ReadStepShape(const char* path, TopoDS_Shape& shape) {
  STEPControl_Reader reader;
  if (reader.ReadFile(path) != IFSelect_RetDone) {
    std::printf("read 0\n");
    return false;
  }
  reader.TransferRoots();
  shape = reader.OneShape();
  std::printf("read 1\n");
  return true;
}
