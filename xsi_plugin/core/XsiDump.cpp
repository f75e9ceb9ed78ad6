// GCC 12 reports -Wrestrict inside std::string's operator+ when it inlines
// "text" + std::string (a known false positive of that release).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "XsiDump.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "XsiScene.h"

// Gives one fixed text for each special value, then the shortest digits that read back to the same
// number. Negative zero becomes "0" as well, since it compares equal to 0.0 and to_chars would
// write "-0".
std::string XsiFormatDouble(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0) return "0";
    char buf[64];
    // Values read from files passed through single precision: print those
    // in the float's shortest form.
    float f = static_cast<float>(value);
    // A value that survives the trip through float is printed as a float. The float nearest 0.1,
    // widened to double, gives "0.1" and not "0.10000000149011612". The double 0.1 itself fails
    // the comparison and is printed as a double, which also gives "0.1".
    auto r = static_cast<double>(f) == value ? std::to_chars(buf, buf + sizeof(buf), f)
                                             : std::to_chars(buf, buf + sizeof(buf), value);
    // to_chars writes no terminator, so the end comes from r.ptr. The shortest form of a double
    // needs at most 24 characters, well within the buffer.
    return std::string(buf, r.ptr);
}

namespace {

// Turns the scene objects into indented lines, all appended to m_out. The static helpers make
// pieces of text and touch no state. The other methods take a depth, write the object's own line
// there and its parts one or more levels deeper, so the order of the calls is the order of the
// output. Lists are followed through m_pNext until null, and an empty list leaves no trace.
class CDumper {
  public:
    std::string m_out;

    // Adds two spaces for each level, so depth must not be negative: the cast would turn it into a
    // huge length.
    void Line(int depth, const std::string& text) {
        m_out.append(static_cast<size_t>(depth) * 2, ' ');
        m_out += text;
        m_out += '\n';
    }

    // A null text prints as the bare word null, which keeps it apart from an empty text, printed
    // as a pair of quotes. The test comes first because a std::string must not be built from a
    // null pointer.
    static std::string Q(const CXsiText& t) { return t.IsNull() ? "null" : "\"" + std::string(t.Get()) + "\""; }
    static std::string D(double v) { return XsiFormatDouble(v); }
    static std::string I(long long v) { return std::to_string(v); }
    static std::string B(bool v) { return v ? "1" : "0"; }
    // Reads exactly three values, so the pointer must lead to an array of at least that length.
    static std::string D3(const double* v) { return D(v[0]) + "," + D(v[1]) + "," + D(v[2]); }
    static std::string Rgb(const CXsiRGB& c) { return D(c.m_dRed) + "," + D(c.m_dGreen) + "," + D(c.m_dBlue); }
    static std::string Rgba(const CXsiRGBA& c) {
        return D(c.m_dRed) + "," + D(c.m_dGreen) + "," + D(c.m_dBlue) + "," + D(c.m_dAlpha);
    }
    // Leaves the name out when it is null: a light named Key starts with SI_Light "Key", an
    // unnamed one with SI_Light alone. An empty name still shows its quotes.
    static std::string Head(const char* keyword, const CXsiText& name) {
        std::string s = keyword;
        if (!name.IsNull()) s += " " + Q(name);
        return s;
    }
    // Puts commas only between the numbers; an empty vector gives an empty string, so the caller's
    // label stands alone on its line.
    static std::string Ints(const std::vector<int>& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + I(v[i]);
        return s;
    }

    // Writes a summary line, then one line for each key.
    void FCurve(int d, const CSIFCurve& c) {
        Line(d, Head("SI_FCurve", c.m_Name) + " object=" + Q(c.m_AnimatedObject) + " parameter=" + I(c.m_nParameter) +
                    " interpolation=" + I(c.m_nInterpolation) + " curves=" + I(c.m_nFCurveCount) +
                    " values=" + I(c.m_nKeyValueCount) + " keys=" + I(c.m_nKeyCount));
        // The keys lie in one flat array, with this many numbers to a key. With a record size of
        // 3, key 2 takes elements 6, 7 and 8. The array must hold at least m_nKeyCount times the
        // record size, as nothing here checks its length.
        long long rec = c.GetRecordSize();
        for (int k = 0; k < c.m_nKeyCount; ++k) {
            std::string s = "key";
            // rec is a long long, so the index is computed in 64 bits even though k is an int.
            for (long long v = 0; v < rec; ++v) s += (v ? "," : " ") + D(c.m_Keys[static_cast<size_t>(k * rec + v)]);
            Line(d + 1, s);
        }
    }
    void FCurves(int d, const CXsiList<CSIFCurve>& list) {
        for (const CSIFCurve* c = list.First(); c; c = c->m_pNext) FCurve(d, *c);
    }

    // Writes three kinds of line: the image settings at the given depth, then the projection
    // matrix and the blending values one level below.
    void Texture(int d, const CSITexture2D& t) {
        Line(d, Head("SI_Texture2D", t.m_Name) + " image=" + Q(t.m_ImageFileName) + " mapping=" + I(t.m_nMappingType) +
                    " size=" + I(t.m_nWidth) + "," + I(t.m_nHeight) + " crop=" + I(t.m_nCropUMin) + "," +
                    I(t.m_nCropUMax) + "," + I(t.m_nCropVMin) + "," + I(t.m_nCropVMax) + " swap=" + B(t.m_bUVSwap) +
                    " repeat=" + I(t.m_nURepeat) + "," + I(t.m_nVRepeat) + " alternate=" + B(t.m_bUAlternate) + "," +
                    B(t.m_bVAlternate) + " scale=" + D(t.m_dUScale) + "," + D(t.m_dVScale) +
                    " offset=" + D(t.m_dUOffset) + "," + D(t.m_dVOffset));
        std::string m = "projection";
        // Flattens the matrix row by row into 16 numbers. Only the element at row 0, column 0 gets
        // a space before it; the rest get a comma.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m += ((r || c) ? "," : " ") + D(t.m_Projection.m_d[r][c]);
        Line(d + 1, m);
        Line(d + 1, "blending=" + I(t.m_nBlendingType) + "," + D(t.m_dBlending) + " ambient=" + D(t.m_dAmbient) +
                        " diffuse=" + D(t.m_dDiffuse) + " specular=" + D(t.m_dSpecular) +
                        " transparency=" + D(t.m_dTransparency) + " reflectivity=" + D(t.m_dReflectivity) +
                        " roughness=" + D(t.m_dRoughness));
    }

    // The material's own values go on one line, with its textures and then its curves nested
    // below.
    void Material(int d, const CSIMaterial& m) {
        Line(d, Head("SI_Material", m.m_Name) + " diffuse=" + Rgba(m.m_Diffuse) + " power=" + D(m.m_dPower) +
                    " specular=" + Rgb(m.m_Specular) + " emissive=" + Rgb(m.m_Emissive) +
                    " shading=" + I(m.m_nShadingModel) + " ambient=" + Rgb(m.m_Ambient));
        for (const CSITexture2D* t = m.m_Textures.First(); t; t = t->m_pNext) Texture(d + 1, *t);
        FCurves(d + 1, m.m_FCurves);
    }
    // Materials of a name tree: each node, then its smaller and greater sides.
    void MaterialTree(int d, const CSIMaterial* root) {
        // An explicit stack replaces recursion, so a tree that has degenerated into a long chain
        // does not use up the call stack. A null root writes nothing.
        std::vector<const CSIMaterial*> stack;
        if (root) stack.push_back(root);
        while (!stack.empty()) {
            const CSIMaterial* p = stack.back();
            stack.pop_back();
            // All nodes get the same depth, so the shape of the tree shows only in the order of
            // the lines. Two trees with the same materials but different shapes can therefore give
            // different dumps.
            Material(d, *p);
            // The greater side is pushed first so that the smaller side is popped first. For a
            // root M with smaller C and greater T, where C has a greater child F, the order is M,
            // C, F, T.
            if (p->m_pGreater) stack.push_back(p->m_pGreater);
            if (p->m_pSmaller) stack.push_back(p->m_pSmaller);
        }
    }

    // The first line shows the stored counts, while the lines below follow the actual vectors, so
    // a mismatch between the two can be seen in the dump. Also used for the shapes inside a shape
    // animation.
    void Shape(int d, const CSIShape& s) {
        Line(d, Head("SI_Shape", s.m_Name) + " positions=" + I(s.m_nPositionCount) + " normals=" + I(s.m_nNormalCount) +
                    " colors=" + I(s.m_nColorCount) + " uvs=" + I(s.m_nUVCount));
        for (const CXsiVector3& p : s.m_Positions) Line(d + 1, "position " + D(p.x) + "," + D(p.y) + "," + D(p.z));
        for (const CXsiVector3& p : s.m_Normals) Line(d + 1, "normal " + D(p.x) + "," + D(p.y) + "," + D(p.z));
        for (const CXsiRGBA& c : s.m_Colors) Line(d + 1, "color " + Rgba(c));
        for (const CXsiUV& t : s.m_UVs) Line(d + 1, "uv " + D(t.u) + "," + D(t.v));
    }
    // Writes one line for each triangle, headed by the kind of index it holds.
    void Triples(int d, const char* what, const std::vector<CXsiIndexTriple>& v) {
        for (const CXsiIndexTriple& t : v) Line(d, std::string(what) + " " + I(t.a) + "," + I(t.b) + "," + I(t.c));
    }

    // Writes the shapes first, then the polygon, triangle and strip lists, and the shape
    // animations last, whatever order they had relative to each other before.
    void Mesh(int d, const CSIMesh& m) {
        Line(d, Head("SI_Mesh", m.m_Name) + " vertices=" + I(m.GetVertexCount()) +
                    " triangles=" + I(m.GetTriangleCount()) + " uvs=" + I(m.GetUVCount()));
        for (const CSIShape* s = m.m_Shapes.First(); s; s = s->m_pNext) Shape(d + 1, *s);
        for (const CSIPolygonList* l = m.m_PolygonLists.First(); l; l = l->m_pNext) {
            Line(d + 1, Head("SI_PolygonList", l->m_Name) + " polygons=" + I(l->m_nPolygonCount) +
                            " indices=" + I(l->m_nIndexCount) + " material=" + Q(l->m_Material));
            // The index lines are flat, and the sizes tell how to split them: with sizes 4,3 the
            // first four indices belong to polygon 0 and the next three to polygon 1.
            Line(d + 2, "sizes " + Ints(l->m_Sizes));
            Line(d + 2, "vertex " + Ints(l->m_Vertices));
            // The flags decide whether an optional line appears, not the vectors. A list that has
            // normals but no entries still gets its label, which sets it apart from a list without
            // normals.
            if (l->m_bHasNormals) Line(d + 2, "normal " + Ints(l->m_Normals));
            if (l->m_bHasColors) Line(d + 2, "color " + Ints(l->m_Colors));
            if (l->m_bHasUVs) Line(d + 2, "uv " + Ints(l->m_UVs));
        }
        for (const CSITriangleList* l = m.m_TriangleLists.First(); l; l = l->m_pNext) {
            Line(d + 1, Head("SI_TriangleList", l->m_Name) + " triangles=" + I(l->m_nTriangleCount) +
                            " material=" + Q(l->m_Material));
            Triples(d + 2, "vertex", l->m_Vertices);
            if (l->m_bHasNormals) Triples(d + 2, "normal", l->m_Normals);
            if (l->m_bHasColors) Triples(d + 2, "color", l->m_Colors);
            if (l->m_bHasUVs) Triples(d + 2, "uv", l->m_UVs);
        }
        for (const CSITriStripList* l = m.m_StripLists.First(); l; l = l->m_pNext) {
            Line(d + 1, Head("SI_TriStripList", l->m_Name) + " strips=" + I(l->m_nStripCount) +
                            " material=" + Q(l->m_Material));
            // The flags for normals, colours and texture coordinates belong to the single strip
            // here, not to the list, so strips of one list may show different lines.
            for (const CSITriStrip* s = l->m_Strips.First(); s; s = s->m_pNext) {
                Line(d + 2, "SI_TriStrip vertices=" + I(s->m_nVertexCount));
                Line(d + 3, "vertex " + Ints(s->m_Vertices));
                if (s->m_bHasNormals) Line(d + 3, "normal " + Ints(s->m_Normals));
                if (s->m_bHasColors) Line(d + 3, "color " + Ints(s->m_Colors));
                if (s->m_bHasUVs) Line(d + 3, "uv " + Ints(s->m_UVs));
            }
        }
        for (const CSIShapeAnimation* a = m.m_ShapeAnimations.First(); a; a = a->m_pNext) {
            Line(d + 1, Head("SI_ShapeAnimation", a->m_Name) + " interpolation=" + Q(a->m_Interpolation) +
                            " shapes=" + I(a->m_nShapeCount));
            // These shapes are held by value in a container, not linked through m_pNext, so they
            // are walked as a range. The curve below is a member too and is printed even when it
            // has no keys.
            for (const CSIShape& s : a->m_Shapes) Shape(d + 2, s);
            FCurve(d + 2, a->m_FCurve);
        }
    }

    // Shared by surfaces directly under a model and those inside a surface mesh, which differ only
    // in the depth passed in.
    void Nurbs(int d, const CSINurbsSurface& n) {
        Line(d, Head("SI_NurbsSurface", n.m_Name) + " values=" + I(n.m_nValue1) + "," + I(n.m_nValue2) + "," +
                    B(n.m_bFlag1) + "," + B(n.m_bFlag2) + "," + I(n.m_nValue3) + " knots=" + I(n.m_nKnotCount1) + "," +
                    I(n.m_nKnotCount2) + " points=" + I(n.m_nControlPointCount) + " more=" + I(n.m_nValue4) + "," +
                    I(n.m_nValue5));
        // Both knot vectors share a line with a bar between them, such as "knots 0 0 1 1 | 0 1".
        // The bar is written even if one of them is empty, so the sides stay distinct.
        std::string k = "knots";
        for (double v : n.m_Knots1) k += " " + D(v);
        k += " |";
        for (double v : n.m_Knots2) k += " " + D(v);
        Line(d + 1, k);
        for (const CXsiVector4& p : n.m_ControlPoints)
            Line(d + 1, "point " + D(p.x) + "," + D(p.y) + "," + D(p.z) + "," + D(p.w));
        // The material is the root of a name tree, as in the material library, so it goes through
        // the same walk and may give several lines or none.
        MaterialTree(d + 1, n.m_pMaterial);
        for (const CSITexture2D* t = n.m_Textures.First(); t; t = t->m_pNext) Texture(d + 1, *t);
    }

    void Light(int d, const CSILight& l) {
        Line(d, Head("SI_Light", l.m_Name) + " type=" + I(l.m_nType) + " color=" + Rgb(l.m_Color) +
                    " position=" + D3(l.m_dPosition) + " interest=" + D3(l.m_dInterest) + " cone=" + D(l.m_dCone) +
                    " spread=" + D(l.m_dSpread));
        FCurves(d + 1, l.m_FCurves);
    }

    // Writes the action branch in full before the track branch. Each level of the tree goes one
    // step deeper, down to extrapolations at d + 4.
    void Mixer(int d, const CXSIMixer& m) {
        std::string f;
        // The string is empty only before the first flag, which serves as the test for the
        // separator: six cleared flags give "0,0,0,0,0,0".
        for (bool b : m.m_bFlag) f += (f.empty() ? "" : ",") + B(b);
        Line(d, Head("XSI_Mixer", m.m_Name) + " flags=" + f);
        for (const CXSIAction* a = m.m_Actions.First(); a; a = a->m_pNext) {
            Line(d + 1, Head("XSI_Action", a->m_Name) + " values=" + D(a->m_dValue1) + "," + D(a->m_dValue2) + "," +
                            I(a->m_nValue));
            FCurves(d + 2, a->m_FCurves);
            for (const CXSIStaticValues* s = a->m_StaticValues.First(); s; s = s->m_pNext)
                Line(d + 2, Head("XSI_StaticValues", s->m_Name) + " flag=" + B(s->m_bFlag) + " text=" + Q(s->m_Text) +
                                " value=" + D(s->m_dValue));
        }
        for (const CXSITrack* t = m.m_Tracks.First(); t; t = t->m_pNext) {
            Line(d + 1, Head("XSI_Track", t->m_Name) + " flags=" + B(t->m_bFlag[0]) + "," + B(t->m_bFlag[1]) + "," +
                            B(t->m_bFlag[2]));
            for (const CXSIActionClip* c = t->m_ActionClips.First(); c; c = c->m_pNext) {
                Line(d + 2, Head("XSI_ActionClip", c->m_Name) + " values=" + D(c->m_dValue1) + "," + D(c->m_dValue2) +
                                " text=" + Q(c->m_Text) + " flag=" + B(c->m_bFlag) + " more=" + D(c->m_dValue3) + "," +
                                I(c->m_nValue1) + "," + I(c->m_nValue2));
                for (const CXSITimeControl* tc = c->m_TimeControls.First(); tc; tc = tc->m_pNext) {
                    Line(d + 3, Head("XSI_TimeControl", tc->m_Name) + " values=" + I(tc->m_nValue[0]) + "," +
                                    I(tc->m_nValue[1]) + "," + I(tc->m_nValue[2]) + "," + D(tc->m_dValue));
                    for (const CXSIExtrapolation* e = tc->m_Extrapolations.First(); e; e = e->m_pNext)
                        Line(d + 4, Head("XSI_Extrapolation", e->m_Name) + " text=" + Q(e->m_Text) +
                                        " value=" + I(e->m_nValue));
                }
            }
        }
    }

    // Prints type and size through the virtual methods, then the value through a cast chosen by
    // the type. An integer of 7 shows size=4 and value=7.
    void PSet(int d, const CXSICustomPSet& p) {
        Line(d, Head("XSI_CustomPSet", p.m_Name) + " propagation=" + Q(p.m_Propagation) +
                    " count=" + I(p.m_nDeclaredCount));
        for (const CPSetVariant* v = p.m_Values.First(); v; v = v->m_pNext) {
            std::string s =
                "parameter " + Q(v->m_Name) + " type=" + I(v->GetType()) + " size=" + I(v->GetSize()) + " value=";
            // The static casts are unchecked and depend on GetType matching the real class. The
            // default branch takes what is left as a float value, so a new value class needs a
            // case of its own here as well as in CreatePSetVariant.
            switch (v->GetType()) {
            case PSET_TEXT: s += Q(static_cast<const CTextPSetVariant*>(v)->m_Value); break;
            case PSET_BOOLEAN: s += B(static_cast<const CBooleanPSetVariant*>(v)->GetValue()); break;
            case PSET_INTEGER: s += I(static_cast<const CIntegerPSetVariant*>(v)->GetValue()); break;
            case PSET_SMALL_INTEGER: s += I(static_cast<const CSmallIntegerPSetVariant*>(v)->GetValue()); break;
            default: s += D(static_cast<const CFloatPSetVariant*>(v)->GetValue()); break;
            }
            Line(d + 1, s);
        }
    }

    // Takes the keyword from the caller and adds the name only if there is one, in the same way as
    // Head.
    void Transform(int d, const char* what, const CSITransform& t) {
        Line(d, std::string(what) + (t.m_Name.IsNull() ? "" : " " + Q(t.m_Name)) + " scale=" + D3(t.m_dScale) +
                    " rotation=" + D3(t.m_dRotation) + " translation=" + D3(t.m_dTranslation));
    }

    // Writes the model's own parts grouped by kind in a fixed order, then calls itself for the
    // children. The order in the dump therefore says nothing about how the kinds were mixed
    // before. The call depth equals the nesting of the models.
    void Model(int d, const CSIModel& m) {
        Line(d, "SI_Model " + Q(m.m_Name));
        for (const CSITransform* t = m.m_Transforms.First(); t; t = t->m_pNext) Transform(d + 1, "SI_Transform", *t);
        // Base poses use the same keyword as plain transforms and follow them, so in the dump only
        // their names and position tell them apart.
        for (const CSITransform* t = m.m_BasePoses.First(); t; t = t->m_pNext) Transform(d + 1, "SI_Transform", *t);
        // Parts held by a single pointer are optional: null means the model has none, and no line
        // is written.
        if (const CSIGlobalMaterial* g = m.m_pGlobalMaterial)
            Line(d + 1, "SI_GlobalMaterial material=" + Q(g->m_Material) + " propagation=" + Q(g->m_Propagation));
        if (const CSIVisibility* v = m.m_pVisibility) {
            Line(d + 1, "SI_Visibility visible=" + B(v->m_bVisible));
            FCurves(d + 2, v->m_FCurves);
        }
        for (const CSINull* n = m.m_Nulls.First(); n; n = n->m_pNext) Line(d + 1, Head("SI_Null", n->m_Name));
        for (const CSICamera* c = m.m_Cameras.First(); c; c = c->m_pNext) {
            Line(d + 1, Head("SI_Camera", c->m_Name) + " position=" + D3(c->m_dPosition) +
                            " interest=" + D3(c->m_dInterest) + " roll=" + D(c->m_dRoll) +
                            " fov=" + D(c->m_dFieldOfView) + " near=" + D(c->m_dNear) + " far=" + D(c->m_dFar));
            FCurves(d + 2, c->m_FCurves);
        }
        FCurves(d + 1, m.m_FCurves);
        for (const CXSIMixer* x = m.m_Mixers.First(); x; x = x->m_pNext) Mixer(d + 1, *x);
        for (const CSILight* l = m.m_Lights.First(); l; l = l->m_pNext) Light(d + 1, *l);
        for (const CSIMesh* s = m.m_Meshes.First(); s; s = s->m_pNext) Mesh(d + 1, *s);
        if (const CSIIKEffector* e = m.m_pIKEffector)
            Line(d + 1, Head("SI_IK_Effector", e->m_Name) + " flag=" + B(e->m_bFlag));
        if (const CSIIKJoint* j = m.m_pIKJoint)
            Line(d + 1, Head("SI_IK_Joint", j->m_Name) + " kind=" + Q(j->m_Kind) + " length=" + D(j->m_dLength) +
                            " values=" + D3(j->m_dValue) + " limits=" + B(j->m_bLimits) + " min=" + D3(j->m_dMin) +
                            " max=" + D3(j->m_dMax) + " flags=" + B(j->m_bFlag1) + "," + B(j->m_bFlag2) +
                            " last=" + D(j->m_dLast));
        if (const CSIIKRoot* r = m.m_pIKRoot) {
            std::string s = Head("SI_IK_Root", r->m_Name) + " joints=";
            // The count bounds the loop, so m_JointNames must have at least m_nJointCount entries.
            // With a count of zero the line shows "joints=" with nothing after it.
            for (int i = 0; i < r->m_nJointCount; ++i) s += (i ? "," : "") + Q(r->m_JointNames[static_cast<size_t>(i)]);
            Line(d + 1, s + " effector=" + Q(r->m_EffectorName));
        }
        for (const CSIConstraint* c = m.m_Constraints.First(); c; c = c->m_pNext) {
            std::string s =
                Head("SI_Constraint", c->m_Name) + " object=" + Q(c->m_Constrained) + " type=" + Q(c->m_Type) + " by=";
            // Here too the vector must be at least as long as the count, since the index is not
            // checked.
            for (int i = 0; i < c->m_nCount; ++i) s += (i ? "," : "") + Q(c->m_Objects[static_cast<size_t>(i)]);
            Line(d + 1, s);
        }
        for (const CSICluster* c = m.m_Clusters.First(); c; c = c->m_pNext)
            Line(d + 1, Head("SI_Cluster", c->m_Name) + " texts=" + Q(c->m_Text1) + "," + Q(c->m_Text2) + "," +
                            Q(c->m_Text3) + " indices=" + Ints(c->m_Indices));
        for (const CXSISurfaceMesh* s = m.m_SurfaceMeshes.First(); s; s = s->m_pNext) {
            Line(d + 1, Head("XSI_SurfaceMesh", s->m_Name));
            // These surfaces belong to the surface mesh and go below its line; the model's own
            // surfaces are written separately, one level higher.
            for (const CSINurbsSurface* n = s->m_Surfaces.First(); n; n = n->m_pNext) Nurbs(d + 2, *n);
        }
        for (const CSIPatchSurface* p = m.m_PatchSurfaces.First(); p; p = p->m_pNext)
            Line(d + 1, Head("SI_PatchSurface", p->m_Name));
        for (const CSINurbsSurface* n = m.m_NurbsSurfaces.First(); n; n = n->m_pNext) Nurbs(d + 1, *n);
        for (const CXSICustomPSet* p = m.m_CustomPSets.First(); p; p = p->m_pNext) PSet(d + 1, *p);
        // Children come last, one level deeper, so a child's lines never split those of its
        // parent.
        for (const CSIModel* c = m.m_Children.First(); c; c = c->m_pNext) Model(d + 1, *c);
    }
};

}  // namespace

// Writes the whole scene as text that depends only on its contents, with no addresses or times of
// its own, so two scenes can be compared by comparing strings. The header, file information and
// settings each give a line even if they hold defaults; after the material library come models,
// lights and envelope lists, whose lines appear only if there are entries.
std::string XsiDumpScene(const CXsiScene& s) {
    CDumper o;
    const CXsiHeader& h = s.m_Header;
    o.Line(0, "xsi version=" + o.I(h.m_nVersion) + " revision=" + o.I(h.m_nRevision) + " format=\"" + h.m_szFormat +
                  "\" compression=\"" + h.m_szCompression + "\" floatsize=" + o.I(h.m_nFloatSize));
    const CSIFileInfo& f = s.m_FileInfo;
    o.Line(0, "SI_FileInfo project=" + o.Q(f.m_ProjectName) + " user=" + o.Q(f.m_UserName) +
                  " saved=" + o.Q(f.m_SavedDateTime) + " originator=" + o.Q(f.m_Originator));
    const CSIScene& sc = s.m_SceneInfo;
    // The flag selects the timing word; start and end are printed as stored, without conversion
    // between frames and seconds.
    o.Line(0, o.Head("SI_Scene", sc.m_Name) + " timing=" + (sc.m_bSeconds ? "SECONDS" : "FRAMES") +
                  " start=" + o.D(sc.m_dStart) + " end=" + o.D(sc.m_dEnd) + " rate=" + o.D(sc.m_dFrameRate));
    const CSICoordinateSystem& c = s.m_CoordinateSystem;
    o.Line(0, o.Head("SI_CoordinateSystem", c.m_Name) + " values=" + o.I(c.m_nHandRotation) + "," + o.I(c.m_nUAxis) +
                  "," + o.I(c.m_nVAxis) + "," + o.I(c.m_nXAxis) + "," + o.I(c.m_nYAxis) + "," + o.I(c.m_nZAxis));
    o.Line(0, "SI_Angle unit=" + o.I(s.m_Angle.m_nUnit));
    o.Line(0, "SI_Ambience color=" + o.D(s.m_Ambience.m_dRed) + "," + o.D(s.m_Ambience.m_dGreen) + "," +
                  o.D(s.m_Ambience.m_dBlue));
    o.Line(0, o.Head("SI_MaterialLibrary", s.m_MaterialLibrary.m_Name));
    // Depth 1 puts the materials below the library line, which is written even when the tree is
    // empty.
    o.MaterialTree(1, s.m_MaterialLibrary.m_pRoot);
    for (const CSIModel* m = s.m_Models.First(); m; m = m->m_pNext) o.Model(0, *m);
    // Only lights held directly by the scene; those inside a model were already written with it.
    for (const CSILight* l = s.m_Lights.First(); l; l = l->m_pNext) o.Light(0, *l);
    for (const CSIEnvelopeList* l = s.m_EnvelopeLists.First(); l; l = l->m_pNext) {
        o.Line(0, o.Head("SI_EnvelopeList", l->m_Name));
        for (const CSIEnvelope* e = l->m_Envelopes.First(); e; e = e->m_pNext) {
            o.Line(1, o.Head("SI_Envelope", e->m_Name) + " envelope=" + o.Q(e->m_Envelope) +
                          " deformer=" + o.Q(e->m_Deformer) + " weights=" + o.I(e->m_nWeightCount));
            // Zero weights are left out to keep the dump short, and the index is printed so that
            // the gaps can be seen. Weights 0, 50, 0, 25 give "weight 1,50" and "weight 3,25",
            // while weights=4 above still shows the full count. m_Weights must have at least that
            // many entries.
            for (int i = 0; i < e->m_nWeightCount; ++i)
                if (e->m_Weights[static_cast<size_t>(i)] != 0.0)
                    o.Line(2, "weight " + o.I(i) + "," + o.D(e->m_Weights[static_cast<size_t>(i)]));
        }
    }
    return o.m_out;
}
