#include "XsiImport.h"

CXsiImport::CXsiImport(CalderaShell& shell) : m_shell(shell) {}

CXsiImport::~CXsiImport() = default;

const char* CXsiImport::AuthorName() {
    return "Studio content tools";
}

const char* CXsiImport::CopyrightMessage() {
    return "Copyright the studio";
}

int CXsiImport::DoImport(const char*, ImpInterface*, Interface*, BOOL) {
    return 0;
}
