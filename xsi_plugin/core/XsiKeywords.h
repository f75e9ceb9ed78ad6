// Token ids of the dotXSI reader (symbols, template keywords, the words of
// the header line), the ids of the enumeration texts it looks up, and the
// tokenizer flags it reads with.
#pragma once

#include <cstdint>

#include "Tokenizer.h"

// Strings without escape sequences; '.', '/' and '\' inside names.
constexpr uint32_t kXsiReaderFlags = TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS;
// Added for a template's optional name, which may begin with a digit.
constexpr uint32_t kXsiNameFlags = TKF_DIGIT_IDENTIFIERS;

enum EXsiTokenId {
    XSI_LBRACE = 9,
    XSI_RBRACE = 10,
    XSI_SEMICOLON = 11,
    XSI_COMMA = 12,

    XSI_SI_FileInfo = 13,
    XSI_SI_Scene = 14,
    XSI_SI_CoordinateSystem = 15,
    XSI_SI_Angle = 16,
    XSI_SI_Camera = 17,
    XSI_SI_Ambience = 18,
    XSI_SI_ImageClip = 19,
    XSI_SI_MaterialLibrary = 20,
    XSI_SI_Model = 21,
    XSI_SI_Light = 22,
    XSI_SI_Material = 23,
    XSI_SI_Texture2D = 24,
    XSI_SI_Transform = 25,
    XSI_SI_GlobalMaterial = 26,
    XSI_SI_Visibility = 27,
    XSI_SI_Null = 28,
    XSI_SI_FCurve = 29,
    XSI_SI_Mesh = 30,
    XSI_SI_NurbsSurface = 31,
    XSI_SI_PatchSurface = 32,
    XSI_SI_IK_Effector = 33,
    XSI_SI_IK_Joint = 34,
    XSI_SI_IK_Root = 35,
    XSI_SI_Constraint = 36,
    XSI_XSI_SurfaceMesh = 37,
    XSI_XSI_Mixer = 38,
    XSI_XSI_Action = 39,
    XSI_XSI_StaticValues = 40,
    XSI_XSI_Track = 41,
    XSI_XSI_ActionClip = 42,
    XSI_XSI_TimeControl = 43,
    XSI_XSI_Extrapolation = 44,
    XSI_SI_Shape = 45,
    XSI_SI_TriangleList = 46,
    XSI_SI_TriStripList = 47,
    XSI_SI_TriStrip = 48,
    XSI_SI_PolygonList = 49,
    XSI_SI_ShapeAnimation = 50,
    XSI_SI_Envelope = 51,
    XSI_SI_EnvelopeList = 52,
    XSI_SI_Cluster = 53,
    XSI_XSI_CustomPSet = 61,
};

// The header line's words, each read with a table of its own.
enum EXsiHeaderId {
    XSI_HEADER_XSI = 13,
    XSI_FORMAT_TXT = 14,
    XSI_FORMAT_BIN = 15,
    XSI_FORMAT_COM = 16,
    XSI_COMPRESSION_LZW = 17,
    XSI_COMPRESSION_ZIP = 18,
};

// SI_Scene timing texts.
enum EXsiTiming {
    XSI_TIMING_SECONDS = 9,
    XSI_TIMING_FRAMES = 10,
};

// SI_Shape forms and array kinds.
enum EXsiShapeForm { XSI_FORM_ORDERED = 0, XSI_FORM_INDEXED = 1 };
enum EXsiShapeArray { XSI_ARRAY_POSITION = 0, XSI_ARRAY_NORMAL = 1, XSI_ARRAY_COLOR = 2, XSI_ARRAY_UV = 3 };

// The index lists a face list may carry after its vertex indices.
enum EXsiListType { XSI_LIST_NORMAL = 0, XSI_LIST_COLOR = 1, XSI_LIST_UV = 2 };

// Types of the values of a custom parameter set.
enum EPSetType {
    PSET_TEXT = 0,
    PSET_BOOLEAN = 1,
    PSET_INTEGER = 2,
    PSET_SMALL_INTEGER = 3,
    PSET_FLOAT = 4,
};

// f-curve parameter ids.
enum EXsiParameter {
    XSI_PARAM_UNKNOWN = -1,
    XSI_PARAM_INTEREST = 9,
    XSI_PARAM_FAR,
    XSI_PARAM_FOV,
    XSI_PARAM_NEAR,
    XSI_PARAM_POSITION,
    XSI_PARAM_ROLL,
    XSI_PARAM_CONE,
    XSI_PARAM_SPREAD,
    XSI_PARAM_COLOR,
    XSI_PARAM_SCALING,
    XSI_PARAM_SCALING_X,
    XSI_PARAM_SCALING_Y,
    XSI_PARAM_SCALING_Z,
    XSI_PARAM_ROTATION,
    XSI_PARAM_ROTATION_X,
    XSI_PARAM_ROTATION_Y,
    XSI_PARAM_ROTATION_Z,
    XSI_PARAM_TRANSLATION,
    XSI_PARAM_TRANSLATION_X,
    XSI_PARAM_TRANSLATION_Y,
    XSI_PARAM_TRANSLATION_Z,
    XSI_PARAM_VISIBILITY,
    XSI_PARAM_END,
    XSI_PARAM_START,
    XSI_PARAM_AMBIENT,
    XSI_PARAM_DIFFUSE,
    XSI_PARAM_EMMISSIVE,
    XSI_PARAM_POWER,
    XSI_PARAM_SPECULAR,
};

enum EXsiInterpolation {
    XSI_INTERP_UNKNOWN = -1,
    XSI_INTERP_CONSTANT = 38,
    XSI_INTERP_HERMITE = 39,
    XSI_INTERP_LINEAR = 40,
};
