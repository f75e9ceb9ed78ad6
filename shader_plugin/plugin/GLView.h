// The preview pane: the current texture's shader drawn stage by stage on a
// cube or a flat square, in a context of its own that shares the host's
// textures. Every GL call goes through the host's GL table.
#pragma once

#include <afxwin.h>

#include <GL/gl.h>

#include "HostBridge.h"
#include "PreviewShader.h"

class CMainFrame;

// The host's GL entries, typed.
struct QglCalls {
    // Fills each pointer below from the table, with no check for null entries.
    explicit QglCalls(const QERQglTable& table);
    void(APIENTRY* alphaFunc)(GLenum, GLclampf);
    void(APIENTRY* begin)(GLenum);
    void(APIENTRY* bindTexture)(GLenum, GLuint);
    void(APIENTRY* blendFunc)(GLenum, GLenum);
    void(APIENTRY* clear)(GLbitfield);
    void(APIENTRY* clearColor)(GLclampf, GLclampf, GLclampf, GLclampf);
    void(APIENTRY* color3f)(GLfloat, GLfloat, GLfloat);
    void(APIENTRY* cullFace)(GLenum);
    void(APIENTRY* disable)(GLenum);
    void(APIENTRY* enable)(GLenum);
    void(APIENTRY* end)();
    void(APIENTRY* loadIdentity)();
    void(APIENTRY* matrixMode)(GLenum);
    void(APIENTRY* polygonMode)(GLenum, GLenum);
    void(APIENTRY* popMatrix)();
    void(APIENTRY* pushMatrix)();
    void(APIENTRY* rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* scalef)(GLfloat, GLfloat, GLfloat);
    void(APIENTRY* texCoord2f)(GLfloat, GLfloat);
    void(APIENTRY* texEnvf)(GLenum, GLenum, GLfloat);
    void(APIENTRY* texGenf)(GLenum, GLenum, GLfloat);
    void(APIENTRY* texParameterf)(GLenum, GLenum, GLfloat);
    void(APIENTRY* translatef)(GLfloat, GLfloat, GLfloat);
    void(APIENTRY* vertex3f)(GLfloat, GLfloat, GLfloat);
    void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei);
    // These two have no APIENTRY, unlike the rest. On 32-bit Windows the calling convention is
    // part of the contract, and a mismatch would upset the stack.
    void (*afterSwap)();
    int (*preparePixelFormat)(HDC, int);
    HGLRC(APIENTRY* createContext)(HDC);
    BOOL(APIENTRY* deleteContext)(HGLRC);
    BOOL(APIENTRY* makeCurrent)(HDC, HGLRC);
    BOOL(APIENTRY* shareLists)(HGLRC, HGLRC);
    BOOL(APIENTRY* swapBuffers)(HDC);
    HGLRC(APIENTRY* currentContext)();
    void(APIENTRY* perspective)(GLdouble, GLdouble, GLdouble, GLdouble);
};

// Like any CView, it deletes itself once its window is destroyed, so the frame holds a plain
// pointer and must not delete it.
class CGLView : public CView {
  public:
    CGLView(CHostBridge& host, CMainFrame& frame);
    void ReloadPreview();

    int m_viewMode = 0;  // 0 cube, 1 flat
    // Angles are in degrees. The distance is the cube's z: at 2 its centre is 3 units from the
    // eye, which OnSize places at 5.
    float m_rotationX = 0.0f, m_rotationY = 0.0f, m_distance = 2.0f;
    // Red, green and blue from 0 to 255, scaled down to 0 to 1 where they are handed to
    // clearColor.
    float m_background[3] = {255.0f, 255.0f, 128.0f};

  protected:
    void OnDraw(CDC* dc) override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    // Reports the background as erased, so that GDI does not paint over the pane between frames
    // and make it flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnCube();
    void OnFlat();
    void OnBackgroundColour();
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    DECLARE_MESSAGE_MAP()

  private:
    void RefreshTexture();
    bool SetUpStage(const PreviewStage& stage);
    void ResetState();
    void DrawShape(const PreviewStage& stage);
    void Corner(float c, float s, float t, float x, float y, float z);

    CHostBridge& m_host;
    CMainFrame& m_frame;
    QglCalls m_gl;
    // Null means that there is no GL to use; OnSize and OnDraw test it before they make a GL call.
    HGLRC m_context = nullptr;
    PreviewShader m_preview;
    // The host's selected texture: drawn when there is no shader, and bound again after each
    // stage.
    PreviewTextureRecord m_hostTexture;
    CPoint m_lastPoint{0, 0};
    bool m_dragging = false;
    // Grey level of each quad corner, in DrawShape's order. SetUpStage fills it, DrawShape passes
    // it to Corner and ResetState turns it white again.
    float m_corner[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    HCURSOR m_arrow = nullptr, m_sizeAll = nullptr;
};
