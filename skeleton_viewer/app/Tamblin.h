// The Tamblin application object.
#pragma once

#include <afxwin.h>

class CTamblinApp : public CWinApp {
  public:
    BOOL InitInstance() override;
};
