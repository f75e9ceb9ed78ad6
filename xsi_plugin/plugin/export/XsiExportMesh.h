// SI_Mesh with its SI_Shape and SI_TriangleList, from a host mesh.
#pragma once

#include <string>
#include <string_view>

#include "XsiWriter.h"
#include "max.h"

// What is left of the object transform o after its decomposition is written
// as the model's transform; identity tells it was nothing.
Matrix3 ShapeResidual(const Matrix3& o, bool& identity);
// Whether the material maps its textures per face.
bool IsFaceMapped(Mtl* material);
// The texture corners (u, v, w) of a face-mapped face.
void MakeFaceUV(const Face& face, Point3 corners[3]);

// materialName: the material's name as the library wrote it ("" without one).
void WriteMesh(CXsiWriter& writer, Mesh& mesh, const Matrix3& o, Mtl* material, const std::string& materialName,
               std::string_view name, int indent);
