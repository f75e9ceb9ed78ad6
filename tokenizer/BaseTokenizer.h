// Transitional: the entity editor's tokenizer still derives from
// CBaseTokenizer. It moves to TokenizerReports.h, and this file goes then;
// nothing else includes it.
#pragma once
#include "core/BaseTokenizer.h"
