// Value classes embedded in several templates, and the plain records that
// hold array entries.
#pragma once

#include "XsiTemplate.h"

// A colour without alpha. The default is white, so a colour that should start black, such as a
// material's emissive, has to say so.
class CXsiRGB : public CXsiTemplate {
  public:
    CXsiRGB() = default;
    CXsiRGB(double r, double g, double b) : m_dRed(r), m_dGreen(g), m_dBlue(b) {}
    void Read(CTokenizer* tok, CXsiScene* scene);

    double GetRed() const { return m_dRed; }
    double GetGreen() const { return m_dGreen; }
    double GetBlue() const { return m_dBlue; }

    double m_dRed = 1.0, m_dGreen = 1.0, m_dBlue = 1.0;
};

// The same with alpha, which defaults to 1.0.
class CXsiRGBA : public CXsiTemplate {
  public:
    CXsiRGBA() = default;
    CXsiRGBA(double r, double g, double b, double a) : m_dRed(r), m_dGreen(g), m_dBlue(b), m_dAlpha(a) {}
    CXsiRGBA(const CXsiRGBA&) = default;
    CXsiRGBA& operator=(const CXsiRGBA&) = default;
    void Read(CTokenizer* tok, CXsiScene* scene);

    double GetRed() const { return m_dRed; }
    double GetGreen() const { return m_dGreen; }
    double GetBlue() const { return m_dBlue; }
    double GetAlpha() const { return m_dAlpha; }

    double m_dRed = 1.0, m_dGreen = 1.0, m_dBlue = 1.0, m_dAlpha = 1.0;
};

class CXsiMatrix4 : public CXsiTemplate {
  public:
    // Starts as the identity, so a texture's projection has no effect until one is read.
    CXsiMatrix4() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m_d[r][c] = (r == c) ? 1.0 : 0.0;
    }
    void Read(CTokenizer* tok, CXsiScene* scene);
    // No range check: row and col must be 0 to 3.
    double Get(int row, int col) const { return m_d[row][col]; }

    double m_d[4][4];
};

// This and the records below do not derive from CXsiTemplate, so they carry no virtual table
// pointer and large arrays of them hold just the numbers.
struct CXsiVector3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct CXsiUV {
    double u = 0.0, v = 0.0;
};

struct CXsiVector4 {
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
};

struct CXsiIndexTriple {
    int a = 0, b = 0, c = 0;
};
