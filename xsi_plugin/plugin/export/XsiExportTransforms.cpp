/*
 * Turns a host matrix into scale, rotation and translation in the file's axes, and writes these, a
 * visibility flag and per-frame curves as templates through the CXsiWriter passed in.
 * WriteTransform takes its nine numbers from Decompose and writes scale first, then rotation, then
 * translation. Both WriteFCurve overloads end in one shared template function. No state is kept
 * here between calls, and each writing function closes the template it opened at the same indent.
 */
#include "XsiExportTransforms.h"

#include <cmath>
#include <string>

namespace {

constexpr double kRadToDeg = 57.29578;

// The factors are widened to double before multiplying, so squaring a large float cannot overflow.
double RowLength(const Point3& p) {
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

template <class T>
void FCurve(CXsiWriter& w, const T* values, int count, std::string_view name, std::string_view parameter, int indent) {
    // Converted once, so that the template's name and its first quoted line carry the same
    // spelling.
    const std::string written = XsiName(name);
    w.OpenTemplate(indent, "SI_FCurve", written + "-" + std::string(parameter));
    w.QuotedLine(indent, written);
    w.QuotedLine(indent, parameter);
    w.QuotedLine(indent, "LINEAR");
    w.IntLine(indent, 1);
    w.IntLine(indent, 1);
    w.IntLine(indent, count);
    // The key's position is the array index, so values[0] belongs to frame 0.
    for (int i = 0; i < count; ++i) {
        w.WriteIndent(indent + CXsiWriter::kIndentStep);
        w.WriteInt(i);
        w.WriteString(",");
        w.WriteDouble(values[i], 6);
        w.WriteString(",");
        w.NewLine();
    }
    w.CloseTemplate(indent);
}

}  // namespace

// Host Z becomes the file's Y and host Y its negated Z: a translation of (1, 2, 3) comes out as
// (1, 3, -2). Scale swaps the same two axes but has no sign to turn.
XsiDecomposed Decompose(const Matrix3& m) {
    XsiDecomposed d;
    const Point3 t = m.GetTrans();
    d.m_translation[0] = t.x;
    d.m_translation[1] = t.z;
    d.m_translation[2] = -t.y;
    Matrix3 r = m;
    r.NoTrans();
    const double lengths[3] = {RowLength(r.GetRow(0)), RowLength(r.GetRow(1)), RowLength(r.GetRow(2))};
    d.m_scale[0] = lengths[0];
    d.m_scale[1] = lengths[2];
    d.m_scale[2] = lengths[1];
    for (double& s : d.m_scale)
        if (std::fabs(s - 1.0) <= 1e-6) s = 1.0;
    for (int i = 0; i < 3; ++i) {
        Point3 row = r.GetRow(i);
        // The lengths are still in host row order here, unlike m_scale. A row of length zero stays
        // as it is, which avoids a division by zero.
        if (lengths[i] != 0)
            row = Point3(float(row.x / lengths[i]), float(row.y / lengths[i]), float(row.z / lengths[i]));
        r.SetRow(i, row);
    }
    float angles[3] = {0, 0, 0};
    MatrixToEuler(r, angles, EULERTYPE_XZY);
    for (float& a : angles)
        if (std::fabs(a) < 1e-6f) a = 0;
    d.m_rotation[0] = float(angles[0] * kRadToDeg);
    d.m_rotation[1] = float(angles[1] * kRadToDeg);
    d.m_rotation[2] = float(-(angles[2] * kRadToDeg));
    if (m.Parity()) {
        for (double& s : d.m_scale) s = -s;
        for (float& a : d.m_rotation) a = -a;
    }
    return d;
}

void WriteTransform(CXsiWriter& w, const Matrix3& m, bool basePose, std::string_view name, int indent) {
    const XsiDecomposed d = Decompose(m);
    w.OpenTemplate(indent, "SI_Transform", std::string(basePose ? "BASEPOSE-" : "SRT-") + XsiName(name));
    for (double s : d.m_scale) {
        w.WriteIndent(indent + CXsiWriter::kIndentStep);
        w.WriteDouble(s, 6);
        w.WriteString(",");
        w.NewLine();
    }
    for (float v : d.m_rotation) w.FloatLine(indent, v);
    for (float v : d.m_translation) w.FloatLine(indent, v);
    w.CloseTemplate(indent);
}

void WriteVisibility(CXsiWriter& w, bool visible, int indent) {
    w.OpenTemplate(indent, "SI_Visibility");
    w.WriteIndent(indent + CXsiWriter::kIndentStep);
    w.WriteBool(visible);
    w.WriteString(",");
    w.NewLine();
    w.CloseTemplate(indent);
}

void WriteFCurve(CXsiWriter& w, const float* values, int count, std::string_view name, std::string_view parameter,
                 int indent) {
    FCurve(w, values, count, name, parameter, indent);
}

void WriteFCurve(CXsiWriter& w, const double* values, int count, std::string_view name, std::string_view parameter,
                 int indent) {
    FCurve(w, values, count, name, parameter, indent);
}
