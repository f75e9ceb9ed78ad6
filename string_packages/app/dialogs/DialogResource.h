// Ids of Tessera's processing log, properties and search dialogs and their
// controls. Tessera.rc includes TesseraDialogs.rc, which uses these.
#pragma once

// Processing log.
#define IDD_PROCESSING 131
#define IDC_PROCESSING_TEXT 1022

// Package properties.
#define IDD_PACKAGE_PROPERTIES 130
#define IDC_PROPERTIES_ID 1006
#define IDC_PROPERTIES_REFERENCE 1007
#define IDC_PROPERTIES_DESCRIPTION 1013
#define IDC_PROPERTIES_GENERATE_ID 1034

// Reference search.
#define IDD_REFERENCE_SEARCH 134
#define IDC_REFSEARCH_TEXT 1025
#define IDC_REFSEARCH_SEARCH 1026
#define IDC_REFSEARCH_PARTIAL 1031
#define IDC_REFSEARCH_FIND_NEXT 1032
#define IDC_REFSEARCH_HINT 1033

// Text search.
#define IDD_TEXT_SEARCH 137
#define IDC_TEXTSEARCH_SEARCH 1027
#define IDC_TEXTSEARCH_TEXT 1028
#define IDC_TEXTSEARCH_FIND_NEXT 1029
#define IDC_TEXTSEARCH_IGNORE_CASE 1030
