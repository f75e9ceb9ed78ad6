// Keyword tables of the reader (each parent's accepted templates) and the
// tables of the enumeration texts.
#pragma once

#include <string_view>

#include "Tokenizer.h"

namespace xsitables {

extern const KeywordEntry kSymbols[];
extern const KeywordEntry kTopLevel[];
extern const KeywordEntry kHeaderXsi[];
extern const KeywordEntry kHeaderFormat[];
extern const KeywordEntry kHeaderCompression[];
extern const KeywordEntry kModel[];
extern const KeywordEntry kMesh[];
extern const KeywordEntry kMaterialLibrary[];
extern const KeywordEntry kMaterial[];
extern const KeywordEntry kFCurveOnly[];
extern const KeywordEntry kEnvelopeList[];
extern const KeywordEntry kNurbsSurface[];
extern const KeywordEntry kMixer[];
extern const KeywordEntry kAction[];
extern const KeywordEntry kTrack[];
extern const KeywordEntry kActionClip[];
extern const KeywordEntry kTimeControl[];

extern const KeywordEntry kTiming[];
extern const KeywordEntry kParameters[];
extern const KeywordEntry kInterpolations[];
extern const KeywordEntry kShapeForms[];
extern const KeywordEntry kShapeArrays[];
extern const KeywordEntry kListTypes[];
extern const KeywordEntry kPSetTypes[];

// Id of the first entry equal to text ignoring ASCII case, else -1.
int Lookup(std::string_view text, const KeywordEntry* table);

}  // namespace xsitables
