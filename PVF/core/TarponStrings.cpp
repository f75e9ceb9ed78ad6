#include "TarponShell.h"

// Same texts as Tarpon.rc.
const char* TarponStringText(int id) {
    switch (id) {
    case IDS_CATEGORY: return "Scene Export";
    case IDS_CAPTION: return "PVF EXPORT";
    case IDS_NO_DATA: return "No data to export";
    case IDS_CANT_CREATE: return "Can't create output file";
    case IDS_WRITE_ERROR: return "Write error on file";
    case IDS_PVF_CLASS_NAME: return "PVF frames for Plova2 and Tarnish2";
    case IDS_LIB_DESCRIPTION: return "Morvane Animation File Export DLL";
    case IDS_TARNISH_FILE: return "Tarnish2 PVF File";
    default: return nullptr;
    }
}
