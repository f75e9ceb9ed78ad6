// Text errors of the dotXSI reader; thrown as const char*.
#pragma once

namespace xsierr {

// Each constant is a plain const char*, the type that the handler in Run (XsiLoad.cpp) catches; a
// std::string thrown in its place would pass that handler by. The literals live as long as the
// program, so the pointer stays valid while the stack unwinds, and Run copies the text into its
// result.
inline constexpr const char* kOnlyVersion3 = "Only version 3 supported";
inline constexpr const char* kRevision = "Version 3 revision level not supported";
inline constexpr const char* kBinFormat = "BIN file format not supported";
inline constexpr const char* kComFormat = "COM file format not supported";
inline constexpr const char* kCompression = "Invalid compression type";
inline constexpr const char* kFormat = "Invalid format type";
inline constexpr const char* kCannotOpen = "Unable to open the file";
inline constexpr const char* kNameTooLong = "Template name too long";
// Run also reports this text without a throw, when a typed read failed after the tokenizer had
// dropped a text.
inline constexpr const char* kTextTooLong = "Text value too long";
inline constexpr const char* kTooDeep = "Templates nested too deeply in SI_Model";

// The header texts name the kind of template, not which one in the file. The place comes from the
// tokenizer's line, which Run asks for on catching, so reading on before the throw would report a
// later line.
inline constexpr const char* kHeaderModel = "Invalid header in SI_Model";
inline constexpr const char* kHeaderMaterial = "Invalid header in SI_Material";
inline constexpr const char* kHeaderVisibility = "Invalid header in SI_Visibility";
inline constexpr const char* kHeaderCamera = "Invalid header in SI_Camera";
inline constexpr const char* kHeaderMesh = "Invalid header in SI_Mesh";
inline constexpr const char* kHeaderNurbs = "Invalid header in SI_NurbsSurface";
inline constexpr const char* kHeaderSurfaceMesh = "Invalid header in XSI_SurfaceMesh";
inline constexpr const char* kHeaderLight = "Invalid header in SI_Light";
inline constexpr const char* kHeaderMixer = "Invalid header in XSI_Mixer";
inline constexpr const char* kHeaderAction = "Invalid header in XSI_Action";
inline constexpr const char* kHeaderTrack = "Invalid header in XSI_Track";
inline constexpr const char* kHeaderActionClip = "Invalid header in XSI_ActionClip";
inline constexpr const char* kHeaderTimeControl = "Invalid header in XSI_TimeControl";

inline constexpr const char* kShapeForm = "Invalid SI_Shape form encountered.";
inline constexpr const char* kShapeArray = "Invalid array type detected in SI_Shape.";
inline constexpr const char* kListTriangle = "Invalid list type in SI_TriangleList.";
inline constexpr const char* kListPolygon = "Invalid list type in SI_PolygonList.";
inline constexpr const char* kListStrip = "Invalid list type in SI_TriStripList.";
inline constexpr const char* kVariant = "Invalid variant in XSI_CustomPSet.";
inline constexpr const char* kLightType = "Invalid light type";

inline constexpr const char* kCountFCurve = "Invalid count in SI_FCurve";
// kXsiMaxKeyFrame in XsiLimits.h sets the range: 1000000 frames on either side of zero.
inline constexpr const char* kKeyFrame = "Key frame out of range in SI_FCurve";
inline constexpr const char* kCountShape = "Invalid count in SI_Shape.";
inline constexpr const char* kIndexShape = "Invalid index in SI_Shape.";
inline constexpr const char* kIndexMesh = "Index out of range in SI_Mesh";
inline constexpr const char* kCountShapeAnimation = "Invalid count in SI_ShapeAnimation";
inline constexpr const char* kCountEnvelope = "Invalid count in SI_Envelope";
inline constexpr const char* kIndexEnvelope = "Invalid vertex index in SI_Envelope";
inline constexpr const char* kCountIKRoot = "Invalid count in SI_IK_Root";
inline constexpr const char* kCountConstraint = "Invalid count in SI_Constraint";
inline constexpr const char* kCountNurbs = "Invalid count in SI_NurbsSurface";
inline constexpr const char* kCountCluster = "Invalid count in SI_Cluster";

}  // namespace xsierr
