// Transforms, visibility and f-curves as the exporter writes them.
#pragma once

#include <string_view>

#include "XsiWriter.h"
#include "max.h"

// A host matrix in dotXSI's axes: scale and rotation (degrees, X, Y, Z) and
// translation (x, z, -y of the host).
struct XsiDecomposed {
    double m_scale[3] = {1, 1, 1};
    float m_rotation[3] = {0, 0, 0};
    float m_translation[3] = {0, 0, 0};
};

XsiDecomposed Decompose(const Matrix3& m);

// SI_Transform named SRT-name or BASEPOSE-name with the nine values.
void WriteTransform(CXsiWriter& writer, const Matrix3& m, bool basePose, std::string_view name, int indent);
void WriteVisibility(CXsiWriter& writer, bool visible, int indent);
// SI_FCurve name-PARAMETER with one linear key a frame, from frame 0.
void WriteFCurve(CXsiWriter& writer, const float* values, int count, std::string_view name, std::string_view parameter,
                 int indent);
void WriteFCurve(CXsiWriter& writer, const double* values, int count, std::string_view name, std::string_view parameter,
                 int indent);
