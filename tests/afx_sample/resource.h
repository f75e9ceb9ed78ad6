// Resource ids of the sample programs of the application layer.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_SAMPLETYPE 129
#define IDR_SPLITFRAME 130
#define IDR_LOGMENU 131
#define IDR_PANEMENU 132
#define IDD_ABOUTBOX 100
#define IDD_FORM 101
#define IDD_LOG 102
#define IDD_NUMBERS 103

#define IDC_FORM_NAME 1000
#define IDC_FORM_LABEL 1004
#define IDC_LOG_TEXT 1001
#define IDC_NUM_COUNT 1002
#define IDC_NUM_SCALE 1003

#define ID_SAMPLE_ADD 32771
#define ID_SAMPLE_SPLIT 32772
#define ID_SAMPLE_LOG 32773
#define ID_SAMPLE_NUMBERS 32774
#define ID_LOG_CLEAR 32775
#define ID_LOG_WRAP 32776
#define ID_LOG_COPY 32777
#define ID_SAMPLE_BATCH 32778
#define ID_PANE_COLOUR 32779

// The DLL's own resources.
#define IDD_DLL_DIALOG 200
#define IDC_DLL_TEXT 2001
#define IDS_DLL_GREETING 2002
#define IDR_DLLFRAME 201
#define ID_DLL_HELLO 32790

// The host's commands.
#define ID_HOST_QUERY 40001
